#pragma once

#include "dialog/ControlState.h"

#include <string>
#include <string_view>

namespace tindrel {

std::string_view KindName(ControlKind kind);
// One line (trees: several) telling everything a control shows, for the dump command.
std::string DescribeControl(const ControlState& control);

} // namespace tindrel
