/*
 * Builds the config editor's dialog template. It starts with a fixed top row of list and buttons,
 * then adds a label-and-box row for each ConfigFields entry in the window or timing column. After
 * that come the scaling lists, the table lists, the Auto Count buttons and the group boxes. build
 * must count rows while placing fields before it can size the Window and Timing frames, since
 * their heights and the controls below the rows come from those counts. ConfigDlgLayout builds the
 * template on first use and hands every caller the same object.
 */
#include "ui/timing/ConfigDlgLayout.h"

#include "ui/timing/ConfigFields.h"
#include "ui/timing/SubEditorIds.h"

namespace tindrel {
namespace {

using K = ControlKind;
namespace s = style;
namespace c = config_id;

// Vertical step between rows; a box is 12 high, so 2 units separate lines.
constexpr int kLine = 14;
constexpr int kBoxHeight = 12;
constexpr int kLabelWidth = 96;
constexpr int kBoxWidth = 44;
constexpr int kMargin = 6;
// A frame's caption line.
constexpr int kFrameTop = 12;
constexpr int kWindowColumn = 6;
// The timing column starts at 170, which is 6 + 158 + 6: one column width plus margins past the
// window column.
constexpr int kTimingColumn = 170;
constexpr int kColumnWidth = 158;
constexpr int kFieldsTop = 44;

ControlTemplate control(ControlId id, K kind, const char* caption, Rect rect,
                        StyleFlags flags = s::None) {
    // Both trailing template fields are always zero here.
    return ControlTemplate{id, kind, caption, rect, flags, 0, 0};
}

// A label and its box on one line; the label's id is the box's minus one.
void row(std::vector<ControlTemplate>& controls, ControlId box, ControlId label,
         const char* caption, int x, int y, StyleFlags flags = s::None) {
    // The label sits 2 below the box top, centring its 8-high text on the 12-high box.
    controls.push_back(control(label, K::Label, caption, {x, y + 2, kLabelWidth, 8}));
    controls.push_back(
        control(box, K::Edit, "", {x + kLabelWidth + 2, y, kBoxWidth, kBoxHeight}, flags));
}

DialogTemplate build() {
    // The width 334 covers the timing column's right edge (170 + 158 = 328) plus a 6 margin.
    DialogTemplate layout{c::Dialog, "Config", {0, 0, 334, 246}, {}};
    auto& controls = layout.controls;
    controls = {
        control(c::ListLabel, K::Label, "Configs No.", {6, 8, 44, 8}),
        control(c::List, K::DropDown, "", {52, 6, 40, 12}),
        control(c::Add, K::PushButton, "Add", {98, 5, 44, 14}),
        control(c::Delete, K::PushButton, "Delete", {146, 5, 44, 14}),
        control(c::Save, K::PushButton, "Save", {194, 5, 44, 14}),
        control(c::EditInitialTable, K::PushButton, "Edit Sensor Initial Table", {6, 23, 104, 14}),
        control(c::EditFrameRateTable, K::PushButton, "Edit Frame Rate Table", {114, 23, 96, 14}),
        control(c::SaveConfig, K::DefaultButton, "Save Config", {264, 23, 64, 14}),
    };

    int windowRows = 0;
    int timingRows = 0;
    for (const ConfigField& field : ConfigFields()) {
        const bool window = field.column == ConfigField::Column::Window;
        // Each column keeps its own row counter, chosen by reference so the shared code below
        // advances the right one.
        int& rows = window ? windowRows : timingRows;
        // Only one speed's sizes show at a time.
        if (field.fullSpeed)
            --rows;
        // The timing fields start below the Tables frame: 44 + 3·14 + 12 + 8 = 106, while that
        // frame ends at 44 + 58 = 102.
        const int top = window ? kFieldsTop : kFieldsTop + 3 * kLine + kFrameTop + 8;
        // Passing box - 1 as the label id relies on every field's box id being one above its
        // label's. For example, timing rows go Pck 0, PckPerLine 1, PayloadHs 2, PayloadFs back to
        // 2, FrameSizeHs 3, FrameSizeFs 3, leaving timingRows at 4.
        row(controls, field.box, field.box - 1, field.label,
            (window ? kWindowColumn : kTimingColumn) + kMargin, top + kFrameTop + rows * kLine,
            field.shownOnly ? s::Disabled : s::None);
        ++rows;
    }

    // Scaling: its two lists and the code they give, then the window's Auto Count.
    const int scalingY = kFieldsTop + kFrameTop + windowRows * kLine;
    const int inner = kWindowColumn + kMargin;
    controls.push_back(control(c::ScalingLabel, K::Label, "Scaling", {inner, scalingY + 2, 30, 8}));
    controls.push_back(control(c::ScalingAverage, K::DropDown, "", {inner + 32, scalingY, 54, 12}));
    controls.push_back(control(c::ScalingFifths, K::DropDown, "", {inner + 88, scalingY, 36, 12}));
    controls.push_back(
        control(c::ScalingCode, K::Edit, "", {inner + 126, scalingY, 18, kBoxHeight}, s::Disabled));
    controls.push_back(control(c::WindowAutoCount, K::PushButton, "Auto Count",
                               {inner + kLabelWidth + 2, scalingY + kLine + 1, kBoxWidth, 14}));
    // The Window frame covers the scaling line and the Auto Count line plus 6 of padding: 210 + 28
    // + 6 − 44 = 200 high.
    const int windowHeight = scalingY + 2 * kLine + 6 - kFieldsTop;
    controls.push_back(control(c::WindowFrame, K::GroupBox, "Window",
                               {kWindowColumn, kFieldsTop, kColumnWidth, windowHeight}));

    // Tables: the two lists, "Disuse" beside the frame rate table's.
    const int tinner = kTimingColumn + kMargin;
    // The table lists start on the Tables frame's first line below its caption.
    const int tablesY = kFieldsTop + kFrameTop;
    controls.push_back(control(c::InitialTableLabel, K::Label, "Initial Table Index",
                               {tinner, tablesY + 2, kLabelWidth, 8}));
    controls.push_back(
        control(c::InitialTable, K::DropDown, "", {tinner + kLabelWidth + 2, tablesY, 40, 12}));
    controls.push_back(control(c::FrameRateTableLabel, K::Label, "Frame Rate Table Index",
                               {tinner, tablesY + kLine + 2, kLabelWidth, 8}));
    controls.push_back(control(c::FrameRateTable, K::DropDown, "",
                               {tinner + kLabelWidth + 2, tablesY + kLine, 40, 12}));
    controls.push_back(control(c::Disuse, K::CheckBox, "Disuse",
                               {tinner + kLabelWidth + 2, tablesY + 2 * kLine, 40, 10}));
    controls.push_back(
        control(c::TablesFrame, K::GroupBox, "Tables",
                {kTimingColumn, kFieldsTop, kColumnWidth, 3 * kLine + kFrameTop + 4}));

    // This must equal the top used for the timing rows in the loop above, or the frame would not
    // enclose them.
    const int timingTop = kFieldsTop + 3 * kLine + kFrameTop + 8;
    // With timingRows 4, the Auto Count line is at 106 + 12 + 56 = 174, one line below the last
    // size.
    const int sizesY = timingTop + kFrameTop + timingRows * kLine;
    controls.push_back(control(c::SizesAutoCount, K::PushButton, "Auto Count",
                               {tinner + kLabelWidth + 2, sizesY + 1, kBoxWidth, 14}));
    controls.push_back(
        control(c::TimingFrame, K::GroupBox, "Timing",
                {kTimingColumn, timingTop, kColumnWidth, sizesY + kLine + 6 - timingTop}));
    // The table numbers as text, never shown.
    controls.push_back(
        control(c::InitialTableText, K::Edit, "", {tinner, sizesY + 1, 30, kBoxHeight}, s::Hidden));
    // The two hidden boxes share the Auto Count line; being hidden, they overlap nothing visible.
    controls.push_back(control(c::FrameRateTableText, K::Edit, "",
                               {tinner + 32, sizesY + 1, 30, kBoxHeight}, s::Hidden));
    return layout;
}

} // namespace

const DialogTemplate& ConfigDlgLayout() {
    // Built once on the first call, with the function-local static's initialisation serialised by
    // the language.
    static const DialogTemplate layout = build();
    return layout;
}

} // namespace tindrel
