#pragma once

#include "dialog/DialogTemplate.h"

#include <string>
#include <vector>

namespace tindrel {

class Dialog;

// Handle of an item in a tree control; kNoTreeItem stands for the invisible root (as parent) or
// for no item (as selection).
using TreeItemId = int;
inline constexpr TreeItemId kNoTreeItem = 0;
// Where a new tree item goes among its siblings, besides after a sibling given by its id.
inline constexpr TreeItemId kTreeFirst = kNoTreeItem;
inline constexpr TreeItemId kTreeLast = -1;

struct TreeItem {
    TreeItemId id = kNoTreeItem;
    TreeItemId parent = kNoTreeItem;
    std::string text{};
    bool bold = false;
};

// How a control tells an outcome; the host picks the colours (green, red) that carry it across a
// room.
enum class Tone { Normal, Good, Bad };

// Everything a control shows. Which fields mean something depends on the kind: items and
// selection for lists and tab sheets (the page captions and the page in front), the range and
// position for progress bars and sliders, tree items for trees (siblings in their order, every
// item after its parent).
struct ControlState {
    ControlId id = kStaticId;
    ControlKind kind = ControlKind::Label;
    std::string text{};
    bool shown = true;
    bool enabled = true;
    bool checked = false;
    bool readOnly = false;
    Tone tone = Tone::Normal;
    int textLimit = 0;
    std::vector<std::string> items{};
    int selection = -1;
    int rangeMin = 0;
    int rangeMax = 100;
    int pos = 0;
    int step = 10;
    std::vector<TreeItem> tree{};
    TreeItemId selectedItem = kNoTreeItem;
    // The page dialogs of a tab sheet, one per caption in items; null for a page without one.
    std::vector<Dialog*> pages{};
    // Where the control stands, in dialog units; the template's place until a handler moves it.
    Rect rect{};
};

} // namespace tindrel
