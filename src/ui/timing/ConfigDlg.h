#pragma once

#include "dialog/Dialog.h"
#include "dialog/DialogMessageSink.h"
#include "timing/SubEditors.h"
#include "timing/TimingTableDocument.h"
#include "ui/timing/CommandTableDlg.h"
#include "ui/timing/TimingEditorWindows.h"

#include <cstddef>
#include <functional>

namespace tindrel {

// What the config editor tells the tree editor after a save: the config it saved when it was
// opened from the tree (the tree refreshes the item and its frame rates), or nothing when it
// was browsing (the tree is shown again as the document now is).
struct ConfigSaveHandlers {
    std::function<void(std::size_t config)> savedFromTree;
    std::function<void()> configsChanged;
};

// The config editor: one config's windows, table numbers, scaling, pixel clock and sizes, opened
// from the tree on a frame rate, a still or a resolution, or browsing all configs with Add and
// Delete. It owns the initial table and frame rate table editors and keeps its two table lists
// in step with them. Its alignment rules only warn: Save always stores the fields.
class CConfigDlg : public Dialog, public TableListListener {
public:
    CConfigDlg(DialogHost& host, TimingTableDocument& document, TimingSubEditors& editors);

    void setSaveHandlers(ConfigSaveHandlers handlers) { handlers_ = std::move(handlers); }

    // Loads a config from the tree, titles the editor "Config %d" and shows it.
    void openFromTree(const ConfigOpening& opening);
    // Shows the config list; the config is the list's selection.
    void browse();
    // Hides the editor and its table editors.
    void hideWindow();
    // Validates (warnings only), stores the record and hides the fields. Always true.
    bool save();

    bool hasUnsavedChanges() const { return modified_; }
    void clearUnsavedChanges() { modified_ = false; }
    std::size_t currentNumber() const { return current_; }
    bool browsing() const { return !fromTree_; }

    CInitTableDlg& initialTableEditor() { return initialTables_; }
    const CInitTableDlg& initialTableEditor() const { return initialTables_; }
    CFRTableDlg& frameRateTableEditor() { return frameRateTables_; }
    const CFRTableDlg& frameRateTableEditor() const { return frameRateTables_; }
    // Empties the config list and the table lists to the document's counts (a new document).
    void clearLists();

    void tableListChanged(TableKind kind, TableListChange change, std::size_t number) override;

protected:
    void onInit() override;

private:
    void bindHandlers();
    void showConfig();
    void fillFields(const ConfigRecord& record);
    void fillTableLists(const ConfigRecord& record);
    void applyOpeningRules();
    void showSpeedFields();
    void showBody(bool shown);
    void showMode();
    void setScaling(std::uint8_t code);
    void onListChanged();
    void onScalingChanged();
    void onWindowAutoCount();
    void onSizesAutoCount();
    void onDisuse();
    void onTableChosen(TableKind kind);
    void onEditTables(TableKind kind);
    bool askTableSaves(bool stopOnCancel);
    void onSaveConfig();
    void onAdd();
    void onDelete();
    void warnAlignment();
    void warnTiming();
    void store(ConfigRecord& record);
    std::uint32_t number(ControlId box) const;
    bool highSpeed() const;
    FormatType formatType() const;
    void fillConfigList();

    TimingTableDocument& document_;
    TimingSubEditors& editors_;
    DialogMessageSink sink_;
    CInitTableDlg initialTables_;
    CFRTableDlg frameRateTables_;
    ConfigSaveHandlers handlers_;
    ConfigOpening opening_;
    std::size_t current_ = 0;
    bool fromTree_ = false;
    bool modified_ = false;
};

} // namespace tindrel
