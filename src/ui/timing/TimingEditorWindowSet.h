#pragma once

#include "dialog/DialogHost.h"
#include "timing/TimingTableDocument.h"
#include "ui/timing/ConfigDlg.h"
#include "ui/timing/SettingsEditor.h"
#include "ui/timing/SubEditorWindow.h"
#include "ui/timing/TimingEditorWindows.h"

#include <memory>
#include <string>
#include <vector>

namespace tindrel {

class CTimingTableDlg;

// The timing table editor's sub-editor windows: the config editor with its initial table and
// frame rate table editors, created hidden by createWindows, and the ASIC settings and XU
// editors, reached through their SettingsEditor seam.
class TimingEditorWindowSet : public TimingEditorWindows {
public:
    TimingEditorWindowSet(DialogHost& host, TimingTableDocument& document, SettingsEditor& asic,
                          SettingsEditor& xu);

    // Creates the config editor's window and through it the table editors' windows, hidden,
    // owned by the window that opens them (the tree editor's; none in a test of the set alone).
    void createWindows(const Dialog* owner);
    // The tree editor that the config editor's saves refresh.
    void attachTree(CTimingTableDlg& tree);

    CConfigDlg& configEditor() { return config_; }

    bool hasUnsavedChanges(SubEditorKind kind) const override;
    void clearUnsavedChanges(SubEditorKind kind) override;
    bool save(SubEditorKind kind) override;
    std::size_t currentNumber(SubEditorKind kind) const override;
    std::string configCaption() const override;
    void deleteTable(TableKind kind, std::size_t number) override;
    bool ownCheck(SubEditorKind kind) override;
    void openConfig(const ConfigOpening& opening) override;
    void browseConfigs() override;
    void show(SubEditorKind kind) override;
    void hide(SubEditorKind kind) override;
    void clearLists() override;
    void setConfigCaption(std::string caption) override;

private:
    struct SubEditorRow {
        SubEditorKind kind;
        std::unique_ptr<SubEditorWindow> window;
    };

    SubEditorWindow& editor(SubEditorKind kind) const;

    DialogHost& host_;
    CConfigDlg config_;
    // Every sub-editor, keyed by its kind.
    std::vector<SubEditorRow> editors_;
    std::string caption_;
};

} // namespace tindrel
