#pragma once

#include "device/TindrelLib.h"
#include "dialog/Dialog.h"
#include "dialog/DialogMessageSink.h"
#include "timing/TimingTableDocument.h"
#include "timing/TreeEdits.h"
#include "ui/timing/TimingEditorWindows.h"
#include "ui/timing/TimingTreeView.h"

#include <optional>
#include <string>

namespace tindrel {

// The timing table editor: the document as a tree of speeds, formats, resolutions, frame rates
// and stills; new documents from presets; the context menu's edits; the New / Edit panel; the
// config editor on a double click; Load File, Save All and Select Table. A modeless window that
// lives as long as the document; closing it hides it.
class CTimingTableDlg : public Dialog {
public:
    CTimingTableDlg(DialogHost& host, TimingTableDocument& document, TindrelLib& lib,
                    TimingEditorWindows& windows);

    const TimingTableDocument& document() const { return document_; }
    // The config editor saved config `config` that it was opened on.
    void configSaved(std::size_t config);
    // Shows the tree as the document now is (the config list changed it).
    void refreshTree() { rebuild(); }

protected:
    void onInit() override;

private:
    enum class PanelMode { None, NewFrameRate, EditFrameRate, NewResolution, EditResolution };

    void bindHandlers();
    void rebuild();
    void onNew();
    void onNext();
    void onPosition(ControlId radio);
    void onFormatIndexOk();
    void onRightClick(TreeItemId item);
    void onMenuCommand(int command, const TreePlace& place);
    void openConfig(TreeItemId item);
    bool askSubEditorSaves();
    void hideConfigEditors();
    void markBold(TreeItemId item);
    void showPanel(PanelMode mode, const TreePlace& target, const std::string& now);
    void onPanelNewOrEdit(bool edit, const TreePlace& place);
    void onPanelSave();
    void onInheritVga();
    void onLoadFile();
    void onSelectTable();
    void onSaveAll();
    void clearAsNew();
    void showHeaderVersion();
    void fillTableList();
    std::optional<RomVersion> readRomVersion();

    TimingTableDocument& document_;
    TindrelLib& lib_;
    TimingEditorWindows& windows_;
    DialogMessageSink sink_;
    TimingTreeView tree_;
    TreeItemId boldItem_ = kNoTreeItem;
    std::optional<TreePlace> openPlace_;
    TreePlace rememberedPath_{};
    PanelMode panelMode_ = PanelMode::None;
    TreePlace panelTarget_{};
};

} // namespace tindrel
