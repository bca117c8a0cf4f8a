#pragma once

#include "ui/timing/SettingsEditor.h"
#include "ui/timing/TimingEditorWindows.h"

namespace tindrel::test {

// The sub-editors as a window set hands them to the compile checks: the ASIC settings and XU
// editors are the real dialogs, the others stand as the document alone.
class SettingsWindows : public DocumentEditorWindows {
public:
    SettingsWindows(TimingTableDocument& document, SettingsEditor& asic, SettingsEditor& xu)
        : DocumentEditorWindows(document), asic_(asic), xu_(xu) {}

    bool hasUnsavedChanges(SubEditorKind editor) const override {
        const SettingsEditor* settings = find(editor);
        return settings != nullptr && settings->hasUnsavedChanges();
    }
    void clearUnsavedChanges(SubEditorKind editor) override {
        if (SettingsEditor* settings = find(editor))
            settings->clearUnsavedChanges();
    }
    bool save(SubEditorKind editor) override {
        SettingsEditor* settings = find(editor);
        return settings == nullptr || settings->save();
    }
    bool ownCheck(SubEditorKind editor) override {
        SettingsEditor* settings = find(editor);
        return settings == nullptr || settings->ownCheck();
    }

private:
    SettingsEditor* find(SubEditorKind editor) const {
        if (editor == SubEditorKind::Asic)
            return &asic_;
        return editor == SubEditorKind::Xu ? &xu_ : nullptr;
    }

    SettingsEditor& asic_;
    SettingsEditor& xu_;
};

} // namespace tindrel::test
