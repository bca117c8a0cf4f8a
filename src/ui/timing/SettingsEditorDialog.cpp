/*
 * Implements the shared show and close behaviour of the settings editors. Showing refills the
 * controls from the document and clears the unsaved mark. Cancel asks the save question only when
 * the mark is set. A refused save returns early, leaving the window open and the mark set.
 */
#include "ui/timing/SettingsEditorDialog.h"

namespace tindrel {

SettingsEditorDialog::SettingsEditorDialog(DialogHost& host, const DialogTemplate& layout,
                                           TimingMessage question)
    : Dialog(host, layout), question_(question), sink_(host, this) {
    onCommand(kIdCancel, [this] { onClose(); });
}

void SettingsEditorDialog::showFromDocument() {
    initialise();
    modified_ = false;
    show(true);
}

void SettingsEditorDialog::onClose() {
    if (modified_) {
        const Answer answer = sink_.ask(MessageOf(question_), Buttons::YesNoCancel);
        if (answer == Answer::Cancel)
            return;
        if (answer == Answer::Yes && !save())
            return;
        modified_ = false;
    }
    hide();
}

} // namespace tindrel
