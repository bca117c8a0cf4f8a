/*
 * Builds, once, the control template of the timing table window. The tree runs down the left. On
 * the right are the header version, the buttons and the table selector. Below them come three
 * hidden groups: choosing format types and a preset, giving each type a position, and the New /
 * Edit panel. The hidden controls exist from the window's creation and only need showing later.
 */
#include "ui/timing/TimingTableLayout.h"

#include "ui/timing/TimingTableIds.h"

namespace tindrel {
namespace {

using K = ControlKind;
namespace s = style;
namespace t = timing_id;

// Shorthand for one template entry. The group defaults to 0, and position() passes 1 to 3 so that
// each type row's radios form a group of their own. The last field is always 0 here.
ControlTemplate control(ControlId id, K kind, const char* caption, Rect rect,
                        StyleFlags flags = s::None, int group = 0) {
    return ControlTemplate{id, kind, caption, rect, flags, group, 0};
}

// One radio group per format type row: a type takes one position.
ControlTemplate position(ControlId first, int index, int row, int group) {
    // The index picks both the caption and the column: x is 296, 320 or 344 for index 0, 1 or 2,
    // each 22 wide, on the row's y. Every radio starts hidden.
    static constexpr const char* captions[] = {"1", "2", "3"};
    return control(first + index, K::Radio, captions[index], {296 + index * 24, row, 22, 10},
                   s::Hidden, group);
}

DialogTemplate build() {
    // A 440 by 300 window whose controls are filled in below.
    DialogTemplate layout{t::Dialog, "Timing Table", {0, 0, 440, 300}, {}};
    // The position rows put a label at x 242 and three radios on the same y (166, 180, 194), with
    // groups 1, 2 and 3 keeping each row's choice apart. The panel places a first edit, an "x"
    // label and a height edit on one line.
    layout.controls = {
        control(t::Tree, K::Tree, "", {6, 6, 220, 288}),
        control(kStaticId, K::Label, "Header Version(2)", {234, 8, 70, 10}),
        control(t::HeaderVersion, K::Edit, "", {306, 6, 40, 12}, s::ReadOnly),
        control(t::AsicSettings, K::PushButton,
                "ASIC Settings && Sensor Init Table Common Head/Tail", {234, 24, 198, 14}),
        control(t::Configs, K::PushButton, "Configs", {234, 42, 62, 14}),
        control(t::XuEdit, K::PushButton, "XU Edit", {302, 42, 62, 14}),
        control(t::New, K::PushButton, "New", {370, 42, 62, 14}),
        control(t::LoadFile, K::PushButton, "Load File", {234, 60, 96, 14}),
        control(t::SaveAll, K::PushButton, "Save All", {336, 60, 96, 14}),
        control(t::SelectTableLabel, K::Label, "Select Table:", {234, 80, 50, 10}),
        control(t::SelectTable, K::DropDown, "", {288, 78, 144, 60}),

        control(t::FormatTypeGroup, K::GroupBox, "Format Type", {234, 98, 198, 50}, s::Hidden),
        control(t::Yuy2Type, K::CheckBox, "YUY2", {242, 110, 40, 10}, s::Hidden),
        control(t::MjpgType, K::CheckBox, "MJPG", {286, 110, 60, 10}, s::Hidden),
        control(t::RawType, K::CheckBox, "RAW", {350, 110, 36, 10}, s::Hidden),
        control(t::Preset, K::DropDown, "", {242, 128, 70, 60}, s::Hidden),
        control(t::Next, K::PushButton, "Next", {368, 127, 56, 14}, s::Hidden),

        control(t::FormatIndexGroup, K::GroupBox, "Format Index", {234, 152, 198, 62}, s::Hidden),
        control(t::Yuy2Row, K::Label, "YUY2", {242, 166, 50, 10}, s::Hidden),
        position(t::Yuy2Position1, 0, 166, 1),
        position(t::Yuy2Position1, 1, 166, 1),
        position(t::Yuy2Position1, 2, 166, 1),
        control(t::MjpgRow, K::Label, "MJPG", {242, 180, 50, 10}, s::Hidden),
        position(t::MjpgPosition1, 0, 180, 2),
        position(t::MjpgPosition1, 1, 180, 2),
        position(t::MjpgPosition1, 2, 180, 2),
        control(t::RawRow, K::Label, "RAW", {242, 194, 50, 10}, s::Hidden),
        position(t::RawPosition1, 0, 194, 3),
        position(t::RawPosition1, 1, 194, 3),
        position(t::RawPosition1, 2, 194, 3),
        control(t::FormatIndexOk, K::PushButton, "OK", {390, 194, 34, 14}, s::Hidden),

        control(t::Panel, K::GroupBox, "Resolution", {234, 218, 198, 76}, s::Hidden),
        control(t::PanelNow, K::Label, "", {242, 230, 140, 10}, s::Hidden),
        control(t::PanelNew, K::Label, "New Resolution", {242, 244, 140, 10}, s::Hidden),
        control(t::PanelFirst, K::Edit, "", {242, 256, 50, 12}, s::Hidden),
        control(t::PanelTimes, K::Label, "x", {296, 258, 8, 10}, s::Hidden),
        control(t::PanelHeight, K::Edit, "", {306, 256, 50, 12}, s::Hidden),
        control(t::PanelSave, K::PushButton, "Save", {368, 274, 56, 14}, s::Hidden),
    };
    layout.scrolls = true;
    return layout;
}

} // namespace

const DialogTemplate& TimingTableLayout() {
    // A function-local static: it is built on the first call and the same object is returned every
    // time after that. C++ runs its initialisation only once, even across threads.
    static const DialogTemplate layout = build();
    return layout;
}

} // namespace tindrel
