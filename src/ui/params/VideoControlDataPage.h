#pragma once

#include "ui/params/ParameterPage.h"

#include <cstddef>
#include <cstdint>

namespace tindrel {

struct VideoControlRow;

// "Video Control Data" of CompactVideo on serial flash: per control MIN, MAX, Res and a read-only
// DEF that a slider sets, the white balance temperature auto box and the power line frequency.
class CSetParam_4 : public ParameterPage {
public:
    static constexpr ControlId kWbTemperatureAuto = 1192;
    static constexpr ControlId kPowerLineOff = 1201;
    static constexpr ControlId kPowerLine50Hz = 1202;
    static constexpr ControlId kPowerLine60Hz = 1203;

    explicit CSetParam_4(DialogHost& host);

    void setRecordOffset(std::size_t offset) { recordOffset_ = offset; }
    void load(PageContext& context) override;
    // Refuses a missing power line frequency unless the Brightness row reads ffff throughout.
    bool store(PageContext& context) override;

private:
    void setUpSlider(const VideoControlRow& row, bool atDefault);
    void sliderMoved(const VideoControlRow& row);

    std::size_t recordOffset_ = 0;
};

} // namespace tindrel
