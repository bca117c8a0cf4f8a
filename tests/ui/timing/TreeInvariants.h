#pragma once

#include "dialog/Dialog.h"
#include "timing/TimingTableDocument.h"

#include <string>

namespace tindrel::test {

// What is wrong with a document the tree editor made, or empty: format positions, references
// inside 1..configCount, each config's format, resolution and interval matching the place that
// names it, and config numbers rising one by one in tree order.
std::string TreeOrderFaults(const TimingTableDocument& document);

// The labels of a tree control, one line per item, indented by depth.
std::string TreeText(const Dialog& dialog, ControlId tree);
// The same for the tree a document should show.
std::string ExpectedTreeText(const TimingTableDocument& document);

} // namespace tindrel::test
