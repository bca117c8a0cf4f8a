#pragma once

#include "timing/TimingTableDocument.h"
#include "ui/timing/SettingsEditorDialog.h"

#include <array>
#include <cstddef>

namespace tindrel {

// The chip's own extension unit, which row 1 stands for: its GUID and controls 1 to 4, the four
// controls the chip's firmware always serves on it.
XuUnit FixedFirstExtensionUnit();

// The extension unit editor: ten rows (two in sight), each an enable box, a GUID text and ten
// control boxes, stored as the document's XU information. Row 1 is the chip's own unit: always
// in use, its GUID fixed and its controls 1 to 4 fixed; only its controls 5 to 10 are chosen.
// Rows are used as a run from row 1 and controls as a run from a row's first choosable control.
class CXUDlg : public SettingsEditorDialog {
public:
    CXUDlg(DialogHost& host, TimingTableDocument& document);

    // Stores the rows in use; a GUID text that does not parse is reported and its unit keeps the
    // GUID it had. Always succeeds.
    bool save() override;
    // Refuses while a unit in use holds a GUID whose text did not parse.
    bool ownCheck() override;

protected:
    void onInit() override { initialise(); }
    void initialise() override;

private:
    void onEnable(std::size_t row);
    void onControl();
    void showRow(std::size_t row, const XuInfo& shown);
    void clearRow(std::size_t row);
    // Enables the control after each checked one; after the first unchecked, clears the rest.
    void settleControls(std::size_t row);

    TimingTableDocument& document_;
    bool firstInitialisation_ = true;
    // Per stored unit: its GUID text did not parse.
    std::array<bool, kXuCapacity> refused_{};
};

} // namespace tindrel
