/*
 * Builds the initial table and frame rate table editor templates from a shared top row of list and
 * buttons. Each template has one framed multiline text pane, or two for the initial table's IQ
 * pane, plus a Save button. The panes and Save start hidden. Each call builds a fresh template
 * returned by value.
 */
#include "ui/timing/TableDlgLayout.h"

#include "ui/timing/SubEditorIds.h"

namespace tindrel {
namespace {

using K = ControlKind;
namespace s = style;
namespace t = table_id;

constexpr int kPaneWidth = 280;
constexpr int kPaneHeight = 236;
constexpr int kPaneTop = 26;
constexpr int kTextStyle = s::MultiLine | s::FixedFont;

ControlTemplate control(ControlId id, K kind, const char* caption, Rect rect,
                        StyleFlags flags = s::None) {
    return ControlTemplate{id, kind, caption, rect, flags, 0, 0};
}

// The number list and the buttons along the top: label, list, Add, Delete, Close.
std::vector<ControlTemplate> topRow(const char* label, int labelWidth, ControlId list) {
    // The list starts 2 past the label: 62 for "Init Table No." with width 54. Add, Delete and
    // Close follow at 46, 94 and 142 beyond that.
    const int listX = 6 + labelWidth + 2;
    return {
        control(kStaticId, K::Label, label, {6, 8, labelWidth, 8}),
        control(list, K::DropDown, "", {listX, 6, 40, 12}),
        control(t::Add, K::PushButton, "Add", {listX + 46, 5, 44, 14}),
        control(t::Delete, K::PushButton, "Delete", {listX + 94, 5, 44, 14}),
        control(t::Close, K::PushButton, "Close", {listX + 142, 5, 44, 14}),
    };
}

// A framed command table text starting at x.
void pane(std::vector<ControlTemplate>& controls, ControlId frame, ControlId text,
          const char* caption, int x) {
    controls.push_back(
        control(frame, K::GroupBox, caption, {x, kPaneTop, kPaneWidth, kPaneHeight}, s::Hidden));
    // The text sits inside its frame: 6 in from each side and 12 below the top to clear the
    // caption, so 268 by 218.
    controls.push_back(control(text, K::Edit, "",
                               {x + 6, kPaneTop + 12, kPaneWidth - 12, kPaneHeight - 18},
                               kTextStyle | s::Hidden));
}

} // namespace

DialogTemplate InitTableDlgLayout(bool iqPane) {
    // With the IQ pane, two 280-wide panes at 6 and 292 plus margins give 578; otherwise 292.
    const int width = iqPane ? 2 * kPaneWidth + 18 : kPaneWidth + 12;
    DialogTemplate layout{t::InitialDialog, "Initial Table", {0, 0, width, 290}, {}};
    layout.controls = topRow("Init Table No.", 54, t::InitialList);
    pane(layout.controls, t::InitialFrame, t::InitialText, "Sensor Initial Table", 6);
    if (iqPane)
        pane(layout.controls, t::IqFrame, t::IqText, "ASIC IQ Table", kPaneWidth + 12);
    // Save ends 6 in from the right edge: x = 292 − 56 = 236 in the one-pane case, so its right
    // edge is flush with the pane's at 286.
    layout.controls.push_back(
        control(t::InitialSave, K::PushButton, "Save", {width - 56, 268, 50, 14}, s::Hidden));
    return layout;
}

DialogTemplate FRTableDlgLayout() {
    const int width = kPaneWidth + 12;
    DialogTemplate layout{t::FrameRateDialog, "Frame Rate Table", {0, 0, width, 290}, {}};
    layout.controls = topRow("Frame Rate Table No.", 76, t::FrameRateList);
    pane(layout.controls, t::FrameRateFrame, t::FrameRateText, "Frame Rate Table", 6);
    layout.controls.push_back(
        control(t::FrameRateSave, K::PushButton, "Save", {width - 56, 268, 50, 14}, s::Hidden));
    return layout;
}

} // namespace tindrel
