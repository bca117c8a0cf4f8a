#pragma once

#include "dialog/Dialog.h"
#include "dialog/DialogMessageSink.h"
#include "timing/TimingMessages.h"
#include "ui/timing/SettingsEditor.h"

namespace tindrel {

// What the ASIC settings editor and the XU editor share: a hidden child window of the timing
// table editor with an unsaved-changes mark, whose close box asks the editor's save question
// (Yes saves, No drops the changes, Cancel keeps the window open) and hides the window.
class SettingsEditorDialog : public Dialog, public SettingsEditor {
public:
    SettingsEditorDialog(DialogHost& host, const DialogTemplate& layout, TimingMessage question);

    bool hasUnsavedChanges() const override { return modified_; }
    void clearUnsavedChanges() override { modified_ = false; }
    void showFromDocument() override;
    void hide() override { show(false); }

protected:
    // Fills the controls from the document.
    virtual void initialise() = 0;
    void markModified() { modified_ = true; }
    MessageSink& sink() { return sink_; }

private:
    void onClose();

    const TimingMessage question_;
    DialogMessageSink sink_;
    bool modified_ = false;
};

} // namespace tindrel
