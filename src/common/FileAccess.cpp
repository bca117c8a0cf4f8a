/*
 * Reads files through a binary ifstream, with failures as file messages naming the path;
 * ReadWholeFile is ReadFileBytes from offset 0 without a byte limit.
 */
#include "common/FileAccess.h"

#include "common/FileMessages.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

namespace tindrel {
namespace {

Failure failure(FileMessage message, const std::filesystem::path& path) {
    return Fail(MessageOf(message, {path.string()}));
}

} // namespace

Result<FileBytes> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t offset,
                                std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return failure(FileMessage::CantOpenPath, path);
    // A folder opens as a stream on some systems but has no length as a file.
    std::error_code error;
    FileBytes result;
    result.length = std::filesystem::file_size(path, error);
    if (error)
        return failure(FileMessage::CantReadPath, path);
    // An offset at or past the end, as any offset in an empty file, gives no bytes but still gives
    // the file's length.
    if (offset >= result.length)
        return result;
    // Example: a 100-byte file read from offset 90 with maxBytes 64 gives 10 bytes.
    const auto count =
        static_cast<std::size_t>(std::min<std::uintmax_t>(result.length - offset, maxBytes));
    result.bytes.resize(count);
    in.seekg(static_cast<std::streamoff>(offset));
    // A read that gets fewer bytes than counted fails.
    if (!in.read(reinterpret_cast<char*>(result.bytes.data()), static_cast<std::streamsize>(count)))
        return failure(FileMessage::CantReadPath, path);
    return result;
}

Result<std::string> ReadWholeFile(const std::filesystem::path& path) {
    auto file = ReadFileBytes(path, 0, std::numeric_limits<std::size_t>::max());
    if (!file)
        return Fail(file.message());
    return std::string(file->bytes.begin(), file->bytes.end());
}

} // namespace tindrel
