#pragma once

#include "run/RunRecords.h"

#include <filesystem>
#include <optional>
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

// The value of key in [section], trimmed of blanks, as WriteProfileString finds it; nothing when
// the key is not there.
std::optional<std::string> ReadProfileString(std::string_view text, std::string_view section,
                                             std::string_view key);

// The main window's settings file in the working folder, and its records settings: [Records]
// Store (the records store, as tindrel-burn's --records) and SerialPool (serial-number mode).
inline constexpr const char* kSettingsFile = "tindrel.ini";
RecordsOptions RecordsSettings(const std::filesystem::path& workingFolder);

} // namespace tindrel
