/*
 * Turns a '|'-separated filter string into description and pattern entries, with spaces trimmed
 * around every field and pattern. Split cuts at each separator, Trim drops the outer spaces, and
 * ParseFileFilter reads the fields two at a time.
 */
#include "dialog/FileFilter.h"

namespace tindrel {

namespace {

// Only spaces are trimmed, not tabs: "  ab " gives "ab", and a text of nothing but spaces gives an
// empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop runs once more after a separator at the very end, so "a|b|" gives "a", "b" and an
    // empty last part, and an empty text gives one empty part.
    while (start <= text.size()) {
        const auto end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
    const std::vector<std::string_view> fields = Split(filter, '|');
    std::vector<FileFilter> filters;
    // A last field without a partner, such as the empty one after a final '|', is skipped.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        FileFilter entry{std::string(Trim(fields[i])), {}};
        for (std::string_view pattern : Split(fields[i + 1], ';')) {
            if (!Trim(pattern).empty()) {
                entry.patterns.emplace_back(Trim(pattern));
            }
        }
        // An entry whose patterns were all blank is dropped, like one without a description.
        if (!entry.description.empty() && !entry.patterns.empty()) {
            filters.push_back(std::move(entry));
        }
    }
    return filters;
}

} // namespace tindrel
