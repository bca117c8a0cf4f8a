#pragma once

#include "ui/params/FieldBoxes.h"
#include "ui/params/ParameterPage.h"

#include <vector>

namespace tindrel {

// "Device Capabilities" of the compact layouts: the header, the four USB strings, the S3/S4 info
// (carried unchanged) and, for CompactAe, the AE records switched by AEParam.
class CSetDevCap2 : public ParameterPage {
public:
    static constexpr ControlId kEepromSize = 1021;
    static constexpr ControlId kEepromSizeLabel = 1159;
    static constexpr ControlId kWriteProtect = 1012;
    static constexpr ControlId kWriteProtectLabel = 1160;
    static constexpr ControlId kAeParam = 1045;
    static constexpr ControlId kAeParamLabel = 1191;
    static constexpr ControlId kFirstAeFrame = 1301;
    static constexpr ControlId kSecondAeFrame = 1302;

    explicit CSetDevCap2(DialogHost& host);

    void applyStartStates(const PageContext& context) override;
    // Needs a block whose chain stays inside it (the host checks that before loading).
    void load(PageContext& context) override;
    // Refuses a wrong family marker, strings or S3/S4 info past the EEPROM and a wrong AEParam;
    // what was written before a refusal stays. Sets ParameterLength.
    bool store(PageContext& context) override;

private:
    void showRecord(const std::vector<HexBox>& boxes, ControlId frame, bool shown);
    bool storeAeArea(PageContext& context, std::size_t end);

    std::vector<HexBox> header_;
    std::vector<HexBox> firstAe_;
    std::vector<HexBox> secondAe_;
};

} // namespace tindrel
