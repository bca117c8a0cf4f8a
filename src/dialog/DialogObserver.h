#pragma once

#include "dialog/ControlState.h"

namespace tindrel {

class Dialog;

// What changed in a control, so that a host can redraw only that or report it.
enum class Change { Text, State, Items, Selection, Range, Pages, Place };

// One change of a tree's items, so that a host updates the tree in place.
struct TreeChange {
    enum class Kind {
        Inserted, // item (id, parent, text, bold) placed after `after` among its siblings
        Removed,  // item.id and everything below it
        Text,     // item.id now reads item.text
        Bold,     // item.id is drawn bold or not as item.bold says
        Cleared,  // every item
        Shown,    // item.id is to be brought into view
    };
    Kind kind = Kind::Inserted;
    TreeItem item{};
    // kTreeFirst, kTreeLast or the id of the sibling the item follows.
    TreeItemId after = kTreeLast;
};

// Told about every change of a dialog, on the thread that made it.
class DialogObserver {
public:
    virtual ~DialogObserver() = default;
    virtual void controlChanged(Dialog& dialog, ControlId id, Change change) = 0;
    virtual void treeChanged(Dialog& dialog, ControlId id, const TreeChange& change) = 0;
    // Title, size, visibility, whole-window enable or the end of the dialog.
    virtual void windowChanged(Dialog& dialog) = 0;
    virtual void dialogDestroyed(Dialog& dialog) = 0;
};

} // namespace tindrel
