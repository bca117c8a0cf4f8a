#pragma once

namespace tindrel {

// The ASIC settings editor and the XU editor as the timing table editor's window set reaches
// them: the unsaved-changes mark, Save, the editor's own check before a compile, and showing.
class SettingsEditor {
public:
    virtual ~SettingsEditor() = default;
    virtual bool hasUnsavedChanges() const = 0;
    virtual void clearUnsavedChanges() = 0;
    // False when the editor's save refuses.
    virtual bool save() = 0;
    // False when the editor's values cannot be compiled (the editor has said why).
    virtual bool ownCheck() = 0;
    // Re-initializes the controls from the document and shows the window.
    virtual void showFromDocument() = 0;
    virtual void hide() = 0;
};

} // namespace tindrel
