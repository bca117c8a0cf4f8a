#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tindrel {

// Replaces the value of key in [section] of an INI-style text, or appends the key to the section
// (appending the section when it is missing). Section and key names match without regard to
// letter case; every other line stays byte for byte as it was, and new lines take the text's own
// line ending.
std::string WriteProfileString(std::string_view text, std::string_view section,
                               std::string_view key, std::string_view value);

// The same on a file, replaced atomically; false when it cannot be read or written.
bool WriteProfileStringToFile(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view value);

} // namespace tindrel
