#pragma once

#include "dialog/ControlState.h"

#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

std::string_view KindName(ControlKind kind);
// The texts quoted and separated by blanks, as a script writes them.
std::string QuotedWords(const std::vector<std::string>& texts);
// One line (trees: several) telling everything a control shows, for the dump command.
std::string DescribeControl(const ControlState& control);

} // namespace tindrel
