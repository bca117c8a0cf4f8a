#pragma once

#include "common/MessageSink.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tindrel {

// The byte sum as SUM adds it: every byte unsigned, in a 32-bit value that wraps.
std::uint32_t AddBytes(std::span<const std::uint8_t> bytes, std::uint32_t sum);

// The sum as SUM shows it: a signed 32-bit decimal number.
std::string ChecksumText(std::uint32_t sum);

// The file loaded by "File" for the checksum. Loading reads the file in chunks and keeps its sum,
// so a file of any size needs no more memory than one chunk and the sum stays that of the content
// at the time of loading. Before any load the sum is 0.
class ChecksumFile {
public:
    // Reads the chosen file. An empty path shows "Path Error!"; a file that cannot be opened or
    // read shows a message naming it. On failure the file loaded before stays.
    bool load(const std::filesystem::path& path, MessageSink& sink);

    const std::filesystem::path& path() const { return path_; }
    std::uint64_t length() const { return length_; }
    std::uint32_t sum() const { return sum_; }

private:
    std::filesystem::path path_;
    std::uint64_t length_ = 0;
    std::uint32_t sum_ = 0;
};

} // namespace tindrel
