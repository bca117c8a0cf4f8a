/*
 * Builds, once, the dialog template of the ASIC editor. A fixed grid of fifteen labelled setting
 * boxes is followed by the sensor power control, power down sequence and common head and tail
 * edits, and a Save button. AsicSettingBoxes gives the label and box id pairs from the same grid,
 * which CASICDlg uses to show or hide each setting per backend.
 */
#include "ui/timing/AsicSettingsLayout.h"

#include "ui/timing/SettingsEditorIds.h"

#include <array>

namespace tindrel {
namespace {

using K = ControlKind;
namespace s = style;
namespace a = asic_id;

// One grid cell: the label and its caption, and the box with its control kind and starting style.
struct SettingPlace {
    ControlId label;
    const char* caption;
    ControlId box;
    K kind;
    StyleFlags flags;
};

// Three columns of five; each label stands left of its box on the same line.
constexpr std::array<SettingPlace, 15> kGrid{{
    {a::SlaveIdLabel, "SLAVE_ID", a::SlaveId, K::Edit, s::None},
    {a::SenRateLabel, "SEN_RATE", a::SenRate, K::Edit, s::None},
    {a::YuyvFormatLabel, "YUYV_FMT", a::YuyvFormat, K::DropDown, s::None},
    {a::SenClockBaseLabel, "SEN_CLK_BASE", a::SenClockBase, K::DropDown, s::None},
    {a::SenClockInvertLabel, "SEN_CLK_INV", a::SenClockInvert, K::DropDown, s::None},
    {a::SenClockLabel, "SEN_CLK", a::SenClock, K::DropDown, s::None},
    {a::PckDlhRiseLabel, "PCK_DLH_RIS", a::PckDlhRise, K::DropDown, s::None},
    {a::VsyncRiseLabel, "VSYNC_RIS", a::VsyncRise, K::DropDown, s::None},
    {a::HsyncRiseLabel, "HSYNC_RIS", a::HsyncRise, K::DropDown, s::None},
    {a::VsyncHighLabel, "VSYNC_HIGH", a::VsyncHigh, K::DropDown, s::None},
    {a::SyncModeLabel, "SYNC_MODE", a::SyncMode, K::DropDown, s::None},
    {a::PollSclLabel, "POLL_SCL", a::PollScl, K::DropDown, s::None},
    {a::HoriModeLabel, "HORI_MODE", a::HoriMode, K::DropDown, s::None},
    {a::PckSyncEnableLabel, "PCK_SYNC_EN", a::PckSyncEnable, K::DropDown, s::Hidden},
    {a::IspHStartOffsetLabel, "ISP_HSTART_OFFSET", a::IspHStartOffset, K::DropDown, s::Hidden},
}};

// Cell i goes to column i / kRows and row i % kRows. For i = 7 that is x = 160 and y = 18 + 16 * 2
// = 50, with the label at y 52 and the box at x 240.
constexpr int kColumnX[] = {14, 160, 306};
constexpr int kLabelWidth = 78;
constexpr int kBoxWidth = 56;
constexpr int kFirstRow = 18;
constexpr int kRowPitch = 16;
constexpr int kRows = 5;
// A drop-down list's template height includes its opened list.
constexpr int kListHeight = 80;

ControlTemplate control(ControlId id, K kind, const char* caption, Rect rect,
                        StyleFlags flags = s::None, int textLimit = 0) {
    return ControlTemplate{id, kind, caption, rect, flags, 0, textLimit};
}

DialogTemplate build() {
    DialogTemplate layout{
        a::Dialog, "ASIC Settings & Sensor Initial Table Common Head/Tail", {0, 0, 460, 394}, {}};
    auto& c = layout.controls;
    // The group encloses the grid's five rows (whose last row ends at y 94) and the sensor power
    // control edit.
    c.push_back(control(kStaticId, K::GroupBox, "ASIC Settings (Start Video)", {6, 4, 448, 174}));
    for (std::size_t i = 0; i < kGrid.size(); ++i) {
        const SettingPlace& place = kGrid[i];
        const int x = kColumnX[i / kRows];
        const int y = kFirstRow + kRowPitch * static_cast<int>(i % kRows);
        c.push_back(control(place.label, K::Label, place.caption, {x, y + 2, kLabelWidth, 10},
                            place.flags));
        // Edit boxes get a two-character limit; lists get none.
        const bool list = place.kind == K::DropDown;
        // The value byte takes two hexadecimal digits.
        c.push_back(control(place.box, place.kind, "",
                            {x + kLabelWidth + 2, y, kBoxWidth, list ? kListHeight : 12},
                            place.flags, list ? 0 : 2));
    }
    // The sensor power control sits inside the start-video group, below the grid.
    c.push_back(control(kStaticId, K::Label, "Sensor Power Control", {14, 100, 120, 10}));
    c.push_back(control(a::SensorPowerControl, K::Edit, "", {14, 112, 434, 60}, s::MultiLine));
    c.push_back(control(kStaticId, K::GroupBox, "ASIC Settings (Stop Video)", {6, 182, 448, 78}));
    c.push_back(control(kStaticId, K::Label, "Power Down Sequence", {14, 194, 120, 10}));
    c.push_back(control(a::PowerDownSequence, K::Edit, "", {14, 206, 434, 48}, s::MultiLine));
    c.push_back(
        control(kStaticId, K::GroupBox, "Sensor Init Table Common Head/Tail", {6, 264, 448, 104}));
    c.push_back(control(kStaticId, K::Label, "Head", {14, 276, 40, 10}));
    c.push_back(control(kStaticId, K::Label, "Tail", {232, 276, 40, 10}));
    c.push_back(control(a::CommonHead, K::Edit, "", {14, 288, 212, 74}, s::MultiLine));
    c.push_back(control(a::CommonTail, K::Edit, "", {232, 288, 216, 74}, s::MultiLine));
    c.push_back(control(a::Save, K::PushButton, "Save", {394, 374, 60, 14}));
    return layout;
}

} // namespace

// Built on first call and kept in static storage, so the returned span stays valid.
std::span<const LabelledBox> AsicSettingBoxes() {
    static const auto boxes = [] {
        std::array<LabelledBox, kGrid.size()> all{};
        for (std::size_t i = 0; i < kGrid.size(); ++i)
            all[i] = {kGrid[i].label, kGrid[i].box};
        return all;
    }();
    return boxes;
}

// Built on first call; every dialog shares the same template.
const DialogTemplate& AsicSettingsLayout() {
    static const DialogTemplate layout = build();
    return layout;
}

} // namespace tindrel
