#pragma once

#include "device/TindrelLib.h"
#include "timing/TimingTableDocument.h"
#include "ui/timing/SettingsEditorDialog.h"

namespace tindrel {

// The ASIC settings and common head/tail editor: the named sensor-interface settings kept as
// bits of the ASIC start list's value bytes (Fixed694 and Fixed583), and the sensor power
// control, power down sequence, common head and common tail texts. The backend comes from the
// device at the first opening that reaches it; creating the window (hidden, at start-up) leaves
// the camera alone, so the start-up opens it once.
class CASICDlg : public SettingsEditorDialog {
public:
    CASICDlg(DialogHost& host, TimingTableDocument& document, TindrelLib& lib);

    // Validates and stores the four texts (an empty one is an empty table), writes the named
    // settings; always succeeds.
    bool save() override;
    // The document's four texts validate (an empty text is an empty table).
    bool ownCheck() override;

    TimingBackend backend() const { return backend_; }

protected:
    void initialise() override;

private:
    bool queryBackend();
    void fillLists();
    void showSettings();
    void clearForForeignFile();
    void showDocument();
    void storeSettings();

    TimingTableDocument& document_;
    TindrelLib& lib_;
    TimingBackend backend_ = TimingBackend::None;
    bool backendQuery_ = true;
};

} // namespace tindrel
