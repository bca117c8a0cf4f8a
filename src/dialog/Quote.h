#pragma once

#include <string>
#include <string_view>

namespace tindrel {

// A text in double quotes as the scripts write it: line breaks, quotes and backslashes escaped.
std::string Quote(std::string_view text);

} // namespace tindrel
