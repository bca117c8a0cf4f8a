/*
 * Reads a window of a binary file together with the whole file's length, and writes a byte span
 * over a file. The reader opens at the end to learn the length, then seeks back to the offset.
 */
#include "params/FileBytes.h"

#include <algorithm>
#include <fstream>

namespace tindrel {

std::optional<FileBytes> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t offset,
                                       std::size_t maxBytes) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return std::nullopt;
    const auto end = file.tellg();
    if (end < 0)
        return std::nullopt;
    FileBytes result;
    result.length = static_cast<std::uintmax_t>(end);
    // An offset at or past the end gives the file's length with no bytes, not nothing.
    if (offset >= result.length)
        return result;
    // Example: a 0x1000-byte file read from 0 with maxBytes 0x800 gives 0x800 bytes; a 0x300-byte
    // file gives 0x300.
    const auto count =
        static_cast<std::size_t>(std::min<std::uintmax_t>(result.length - offset, maxBytes));
    result.bytes.resize(count);
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file.read(reinterpret_cast<char*>(result.bytes.data()),
                   static_cast<std::streamsize>(count)))
        return std::nullopt;
    return result;
}

bool WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    // A failed write shows up in the stream state, which the flush result reports.
    return static_cast<bool>(file.flush());
}

} // namespace tindrel
