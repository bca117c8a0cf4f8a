#pragma once

#include "dialog/DialogTemplate.h"

namespace tindrel {

class Dialog;

// What changed in a control, so that a host can redraw only that or report it.
enum class Change { Text, State, Items, Selection, Range, Tree, Pages };

// Told about every change of a dialog, on the thread that made it.
class DialogObserver {
public:
    virtual ~DialogObserver() = default;
    virtual void controlChanged(Dialog& dialog, ControlId id, Change change) = 0;
    // Title, visibility, whole-window enable or the end of the dialog.
    virtual void windowChanged(Dialog& dialog) = 0;
    virtual void dialogDestroyed(Dialog& dialog) = 0;
};

} // namespace tindrel
