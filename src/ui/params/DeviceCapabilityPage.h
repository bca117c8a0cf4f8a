#pragma once

#include "ui/params/FieldBoxes.h"
#include "ui/params/ParameterPage.h"

#include <vector>

namespace tindrel {

// "Device Capabilities" of the fixed layouts. Bytes 0x22 to 0x33 show in the "Old Version" boxes
// for a "74" series block and in the "New Version" boxes otherwise; the other group is disabled.
class CSetDevCap : public ParameterPage {
public:
    static constexpr ControlId kNewVersionGroup = 1145;
    static constexpr ControlId kOldVersionGroup = 1146;

    explicit CSetDevCap(DialogHost& host);

    // The load consults the chip's ROM when bytes 0 and 1 are both 0xFF.
    void load(PageContext& context) override;
    // The store takes the "Old Version" boxes when the bType just written begins with "74"; it
    // never consults the ROM.
    bool store(PageContext& context) override;

private:
    std::vector<HexBox> common_;
    std::vector<HexBox> oldVersion_;
    std::vector<HexBox> newVersion_;
};

} // namespace tindrel
