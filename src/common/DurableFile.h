#pragma once

#include "common/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace tindrel {

// Files that must be on the disk, not only in the system's cache, before the program goes on:
// what a burn keeps before it erases a camera, and the run log. Failures carry the file message
// naming the path ("Can't open file PATH!" or "Can't write file PATH!").

// Writes the bytes to a temporary file beside path (its name with ".tmp" appended), flushes it to
// the disk, renames it to path and flushes the folder, so that path is either whole on the disk or
// absent. An existing file at path is replaced.
Result<void> WriteFileDurably(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes);

// Appends the text at the file's end in one write and flushes it to the disk; creates the file
// when it does not exist.
Result<void> AppendDurably(const std::filesystem::path& path, std::string_view text);

} // namespace tindrel
