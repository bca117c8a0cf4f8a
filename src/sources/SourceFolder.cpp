/*
 * Finds, in one folder, the first regular file with a given extension, ignoring case. Names are
 * compared ignoring case, with a byte-order tie-break, so the result does not depend on the order
 * in which the directory is listed.
 */
#include "sources/SourceFolder.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace tindrel {
namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Names in order without regard to letter case; equal so, in the order of their bytes.
bool comesBefore(const std::string& a, const std::string& b) {
    const std::string lowerA = lowerCase(a);
    const std::string lowerB = lowerCase(b);
    // For example, "A.bin" and "a.bin" are equal when lower-cased, so byte order puts "A.bin"
    // (0x41) before "a.bin" (0x61).
    return lowerA != lowerB ? lowerA < lowerB : a < b;
}

} // namespace

std::optional<std::filesystem::path> FirstFileWithExtension(const std::filesystem::path& folder,
                                                            std::string_view extension) {
    const std::string wanted = "." + lowerCase(extension);
    std::optional<std::filesystem::path> first;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        // An error while checking an entry's kind makes is_regular_file false, so that entry is
        // skipped without ending the search.
        std::error_code kindError;
        if (!entry->is_regular_file(kindError) || lowerCase(path.extension().string()) != wanted)
            continue;
        if (!first || comesBefore(path.filename().string(), first->filename().string()))
            first = path;
    }
    // An error while iterating gives nothing, even if a match was already found.
    if (error)
        return std::nullopt;
    return first;
}

} // namespace tindrel
