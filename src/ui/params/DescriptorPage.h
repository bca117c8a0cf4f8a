#pragma once

#include "ui/params/FieldBoxes.h"
#include "ui/params/ParameterPage.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tindrel {

// "Descriptor Parameters" of Fixed694 and Fixed471: the HID settings and report, the extension
// unit counts and, for Fixed471, the audio sample-frequency lists and packet sizes.
class CDescriptorParam : public ParameterPage {
public:
    static constexpr ControlId kHidReport = 6078;
    static constexpr ControlId kHidReportLength = 6046;
    static constexpr ControlId kCustomValue = 6075;
    static constexpr ControlId kDelete = 6602;

    explicit CDescriptorParam(DialogHost& host);

    void applyStartStates(const PageContext& context) override;
    void load(PageContext& context) override;
    bool store(PageContext& context) override;

    // The list Add and Delete act on, 0 to 3.
    int SampFreqState = 0;

private:
    void add(int list);
    void remove();
    void countHidReport();
    std::vector<std::uint32_t> listValues(int list) const;
    void showList(int list, std::vector<std::uint32_t> values);

    std::vector<HexBox> boxes_;
};

} // namespace tindrel
