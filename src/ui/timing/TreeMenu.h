#pragma once

#include "dialog/DialogHost.h"
#include "timing/TimingTableDocument.h"
#include "timing/TreeEdits.h"

#include <vector>

namespace tindrel {

// The context menu of a tree item; empty when the item offers none.
std::vector<MenuEntry> TreeMenuFor(const TimingTableDocument& document, const TreePlace& place);

} // namespace tindrel
