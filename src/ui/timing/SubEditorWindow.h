#pragma once

#include <cstddef>

namespace tindrel {

// One sub-editor window of the timing table editor as its window set reaches it: the config
// editor, its two table editors, and the ASIC settings and XU editors.
class SubEditorWindow {
public:
    virtual ~SubEditorWindow() = default;
    virtual bool hasUnsavedChanges() const = 0;
    virtual void clearUnsavedChanges() = 0;
    // False when the editor's save refuses.
    virtual bool save() = 0;
    // The config or table number the editor shows; 0 for an editor of neither.
    virtual std::size_t currentNumber() const = 0;
    // False when the editor's values cannot be compiled (the editor has said why).
    virtual bool ownCheck() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

} // namespace tindrel
