#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tindrel {

// The first file in folder (not in its subfolders) whose extension is extension (given without
// its dot), letter case ignored: "*.bin" takes "code.BIN". The files are taken in the order of
// their names, letter case ignored (names equal so are ordered as they are written), so the same
// folder always gives the same file. Nothing when the folder is missing or unreadable, or holds
// no such file.
std::optional<std::filesystem::path> FirstFileWithExtension(const std::filesystem::path& folder,
                                                            std::string_view extension);

} // namespace tindrel
