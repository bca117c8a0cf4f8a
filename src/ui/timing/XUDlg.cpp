/*
 * Edits the document's extension unit list as rows, each with an enable box, a GUID text and
 * control boxes. initialise shows a copy of the document's units, and showRow enables what can be
 * changed next. The enable and control handlers keep rows and controls in use as runs by clearing
 * everything after the first gap. save writes the checked rows back to the document and records
 * per unit whether its GUID text failed to parse, which ownCheck then reports.
 */
#include "ui/timing/XUDlg.h"

#include "ui/timing/GuidText.h"
#include "ui/timing/SettingsEditorIds.h"
#include "ui/timing/SettingsEditorMessages.h"
#include "ui/timing/XuLayout.h"

#include <algorithm>

namespace tindrel {
namespace {

namespace x = xu_id;

// Row 1's controls 1 to 4 are fixed; other rows choose from control 1.
constexpr std::size_t kFixedControls = 4;
// Bits 0 to 3, value 15, for controls 1 to 4; kControlBits has one bit per control column.
constexpr std::uint16_t kFixedControlBits = (1u << kFixedControls) - 1;
constexpr std::uint16_t kControlBits = (1u << x::kControls) - 1;

std::size_t firstChoosable(std::size_t row) {
    return row == 0 ? kFixedControls : 0;
}

} // namespace

// The fixed GUID with the four fixed control bits set.
XuUnit FixedFirstExtensionUnit() {
    // {28F03370-6311-4A2E-BA2C-6890EB334016}
    return {{0x28F03370, 0x6311, 0x4A2E, {0xBA, 0x2C, 0x68, 0x90, 0xEB, 0x33, 0x40, 0x16}},
            kFixedControlBits};
}

CXUDlg::CXUDlg(DialogHost& host, TimingTableDocument& document)
    : SettingsEditorDialog(host, XuLayout(), TimingMessage::SaveXu), document_(document) {
    // OK is bound to an empty handler; the document is written only through Save.
    onCommand(kIdOk, [] {});
    onCommand(x::Save, [this] { save(); });
    for (std::size_t row = 0; row < x::kRows; ++row) {
        onCommand(x::Enable(row), [this, row] { onEnable(row); });
        // Editing a GUID only marks the editor modified; the text is parsed at save.
        onEvent(EventKind::TextChanged, x::Guid(row), [this](const Event&) { markModified(); });
        for (std::size_t j = 0; j < x::kControls; ++j)
            onCommand(x::Control(row, j), [this] { onControl(); });
    }
}

void CXUDlg::initialise() {
    if (firstInitialisation_) {
        const Rect window = windowRect();
        // Rows 3 to 10 start hidden, so on the first call the window loses their height and Save
        // moves up by the same amount. Later calls skip this and keep the size.
        resizeWindow(window.width, window.height - kXuHiddenRowsHeight);
        Rect save = place(x::Save);
        save.y -= kXuHiddenRowsHeight;
        move(x::Save, save);
    }
    // Without units the document still has the chip's own, as the descriptors do.
    XuInfo shown = document_.xu;
    // The shown copy is clamped to the number of rows; the document itself is unchanged until
    // save.
    shown.count = static_cast<std::uint8_t>(std::min<std::size_t>(shown.count, x::kRows));
    if (shown.count == 0) {
        shown.count = 1;
        shown.units[0] = FixedFirstExtensionUnit();
    }
    for (std::size_t row = 0; row < x::kRows; ++row)
        showRow(row, shown);
    firstInitialisation_ = false;
}

void CXUDlg::showRow(std::size_t row, const XuInfo& shown) {
    const bool used = row < shown.count;
    const XuUnit& unit = shown.units[row];
    check(x::Enable(row), used);
    // A row can be taken into use only after the one before it.
    enable(x::Enable(row), row > 0 && row - 1 < shown.count);
    setText(x::Guid(row), used ? GuidText(unit.guid) : std::string());
    // Row 1's GUID is never editable.
    enable(x::Guid(row), used && row > 0);
    for (std::size_t j = 0; j < x::kControls; ++j) {
        check(x::Control(row, j), used && ((unit.controls >> j) & 1) != 0);
        // All control boxes start disabled. A row in use then enables its controls from the first
        // choosable one up to and including the first unchecked one. For example, row 1 with
        // controls 1 to 5 checked enables controls 5 and 6.
        enable(x::Control(row, j), false);
    }
    if (!used)
        return;
    for (std::size_t j = firstChoosable(row); j < x::kControls; ++j) {
        enable(x::Control(row, j), true);
        if (!isChecked(x::Control(row, j)))
            break;
    }
}

void CXUDlg::clearRow(std::size_t row) {
    enable(x::Guid(row), false);
    setText(x::Guid(row), "");
    if (row + 1 < x::kRows) {
        enable(x::Enable(row + 1), false);
        check(x::Enable(row + 1), false);
    }
    for (std::size_t j = 0; j < x::kControls; ++j) {
        enable(x::Control(row, j), false);
        check(x::Control(row, j), false);
    }
}

void CXUDlg::onEnable(std::size_t row) {
    if (isChecked(x::Enable(row))) {
        enable(x::Guid(row), true);
        if (row + 1 < x::kRows)
            enable(x::Enable(row + 1), true);
        enable(x::Control(row, firstChoosable(row)), true);
    } else {
        // Unchecking a row clears it and every later row, unchecking their enable boxes, so the
        // rows in use stay a run from row 1.
        for (std::size_t later = row; later < x::kRows; ++later)
            clearRow(later);
    }
    markModified();
}

void CXUDlg::settleControls(std::size_t row) {
    // For example, on row 2 with controls 1, 2 and 4 checked, controls 2 and 3 are enabled. At
    // unchecked control 3, controls 4 to 10 are disabled and unchecked, so control 4 is dropped.
    for (std::size_t j = firstChoosable(row); j < x::kControls; ++j) {
        if (isChecked(x::Control(row, j))) {
            if (j + 1 < x::kControls)
                enable(x::Control(row, j + 1), true);
            continue;
        }
        for (std::size_t later = j + 1; later < x::kControls; ++later) {
            enable(x::Control(row, later), false);
            check(x::Control(row, later), false);
        }
        return;
    }
}

void CXUDlg::onControl() {
    markModified();
    // The handler does not know which row's box changed, so every row is settled.
    for (std::size_t row = 0; row < x::kRows; ++row)
        settleControls(row);
}

bool CXUDlg::save() {
    XuInfo stored;
    std::array<bool, kXuCapacity> refused{};
    for (std::size_t row = 0; row < x::kRows; ++row) {
        if (!isChecked(x::Enable(row)))
            continue;
        // Each checked row fills the next unit slot, so the stored units stay packed in row order.
        const std::size_t unit = stored.count;
        const auto bytes = ParseGuidText(text(x::Guid(row)));
        if (bytes) {
            stored.units[unit].guid = GuidFromBytes(*bytes);
        } else {
            sink().message(MessageOf(SettingsEditorMessage::GuidFormatError));
            // A GUID text that does not parse keeps the document's GUID for that slot, when the
            // slot held a unit before.
            if (unit < document_.xu.count)
                stored.units[unit].guid = document_.xu.units[unit].guid;
            refused[unit] = true;
        }
        // Control j sets bit j, so controls 1 to 5 checked give 31.
        std::uint16_t controls = 0;
        for (std::size_t j = 0; j < x::kControls; ++j)
            if (isChecked(x::Control(row, j)))
                controls = static_cast<std::uint16_t>(controls | 1u << j);
        stored.units[unit].controls = controls & kControlBits;
        ++stored.count;
    }
    // The whole XU information is replaced, the refused marks with it, and the editor hides.
    // Refused GUIDs do not stop the save.
    document_.xu = stored;
    refused_ = refused;
    clearUnsavedChanges();
    hide();
    return true;
}

bool CXUDlg::ownCheck() {
    // Only the first count marks, capped at the array size, belong to units that are now stored.
    const std::size_t count = std::min<std::size_t>(document_.xu.count, kXuCapacity);
    if (std::any_of(refused_.begin(), refused_.begin() + static_cast<std::ptrdiff_t>(count),
                    [](bool refused) { return refused; })) {
        sink().message(MessageOf(SettingsEditorMessage::GuidFormatError));
        return false;
    }
    return true;
}

} // namespace tindrel
