#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

struct FileFilter {
    std::string description{};
    std::vector<std::string> patterns{};

    bool operator==(const FileFilter&) const = default;
};

// Splits a filter string of '|'-separated description and pattern pairs, such as
// "Binary Data (*.bin)|*.bin|All File (*.*)|*.*|". Patterns of one entry are separated by ';'.
// A description without its patterns is dropped.
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

} // namespace tindrel
