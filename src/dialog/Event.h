#pragma once

#include "dialog/ControlState.h"

namespace tindrel {

enum class EventKind {
    Click,
    DoubleClick,
    RightClick,
    TextChanged,
    SelectionChanged,
    // Reported for edits, drop-down lists and list boxes.
    FocusIn,
    FocusOut,
};

struct Event {
    EventKind kind = EventKind::Click;
    ControlId control = kStaticId;
    // The tree item a tree event concerns.
    TreeItemId item = kNoTreeItem;
};

} // namespace tindrel
