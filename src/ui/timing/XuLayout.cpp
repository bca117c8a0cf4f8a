/*
 * Builds, once, the XU Edit template: a header row of column titles, one row per unit, and a Save
 * button below the last row. Each row has a number label, an enable box, a GUID edit and a box per
 * control. Rows from the third on are hidden, and every GUID and control box starts disabled.
 * CXUDlg shrinks the window and enables what each row allows.
 */
#include "ui/timing/XuLayout.h"

#include "ui/timing/SettingsEditorIds.h"

#include <string>

namespace tindrel {
namespace {

using K = ControlKind;
namespace s = style;
namespace x = xu_id;

constexpr int kFirstRowY = 30;
// Eight rows (3 to 10) are hidden, so this pitch makes their combined height kXuHiddenRowsHeight,
// the amount CXUDlg shrinks the window by.
constexpr int kRowPitch = kXuHiddenRowsHeight / 8;
constexpr int kGuidX = 34;
constexpr int kGuidWidth = 330;
constexpr int kControlX = 370;
constexpr int kControlPitch = 14;
constexpr int kBox = 12;

int rowY(std::size_t row) {
    return kFirstRowY + kRowPitch * static_cast<int>(row);
}

int controlX(std::size_t control) {
    return kControlX + kControlPitch * static_cast<int>(control);
}

ControlTemplate control(ControlId id, K kind, std::string caption, Rect rect, StyleFlags flags) {
    return ControlTemplate{id, kind, std::move(caption), rect, flags, 0, 0};
}

// Row 1 is the chip's own unit: nothing but controls 5 to 10 can change. Of row 2 only the enable
// box starts enabled; rows 3 to 10 are out of sight.
void addRow(std::vector<ControlTemplate>& c, std::size_t row) {
    // Row indexes 2 and up start hidden.
    const StyleFlags hidden = row >= 2 ? s::Hidden : s::None;
    const int y = rowY(row);
    c.push_back(control(kStaticId, K::Label, std::to_string(row + 1), {6, y + 2, 10, 10}, hidden));
    // Only row index 1's enable box starts enabled; the others wait for CXUDlg.
    c.push_back(control(x::Enable(row), K::CheckBox, "", {18, y, kBox, kBox},
                        hidden | (row == 1 ? s::None : s::Disabled)));
    c.push_back(
        control(x::Guid(row), K::Edit, "", {kGuidX, y, kGuidWidth, kBox}, hidden | s::Disabled));
    for (std::size_t j = 0; j < x::kControls; ++j)
        c.push_back(control(x::Control(row, j), K::CheckBox, "", {controlX(j), y, kBox, kBox},
                            hidden | s::Disabled));
}

DialogTemplate build() {
    // Save sits 2 units below where one more row would start, and the window ends 20 below that.
    const int saveY = rowY(x::kRows) + 2;
    // The window width reaches 4 past the last control column.
    DialogTemplate layout{x::Dialog, "XU Edit", {0, 0, controlX(x::kControls) + 4, saveY + 20}, {}};
    auto& c = layout.controls;
    c.push_back(control(kStaticId, K::Label, "EN", {18, 8, 14, 10}, s::None));
    c.push_back(control(kStaticId, K::Label, "GUID", {kGuidX, 8, 40, 10}, s::None));
    c.push_back(control(kStaticId, K::Label, "Control", {kControlX, 6, 60, 10}, s::None));
    for (std::size_t j = 0; j < x::kControls; ++j)
        c.push_back(control(kStaticId, K::Label, std::to_string(j + 1), {controlX(j), 18, kBox, 10},
                            s::None));
    for (std::size_t row = 0; row < x::kRows; ++row)
        addRow(c, row);
    // Right-aligned: 60 wide, starting 64 before the column end, so it stops 4 short of that end.
    c.push_back(control(x::Save, K::PushButton, "Save",
                        {controlX(x::kControls) - 64, saveY, 60, 14}, s::None));
    return layout;
}

} // namespace

const DialogTemplate& XuLayout() {
    static const DialogTemplate layout = build();
    return layout;
}

} // namespace tindrel
