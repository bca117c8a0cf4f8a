#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace tindrel {

struct FileBytes {
    std::uintmax_t length = 0;       // the whole file's length
    std::vector<std::uint8_t> bytes; // at most the bytes asked for, from the offset asked for
};

// Reads at most maxBytes from the file, starting at offset (nothing past its end). Nothing when
// the file cannot be opened or read.
std::optional<FileBytes> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t offset,
                                       std::size_t maxBytes);

// Creates or truncates the file and writes the bytes; false when that fails.
bool WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> data);

} // namespace tindrel
