/*
 * Opens a dump file in the chosen mode and writes one buffer into it, reporting either failure
 * with the file's path. Call open first: writeAndClose names the path that open stored.
 */
#include "tools/OutputFile.h"

#include "common/FileMessages.h"

namespace tindrel {

bool OutputFile::open(const std::filesystem::path& path, FileWriteMode mode, MessageSink& sink) {
    path_ = path;
    // Overwrite opens without truncating and with input as well, so the file must already exist
    // and its bytes past the write stay; Replace creates or empties it.
    const auto openMode = mode == FileWriteMode::Replace
                              ? std::ios::out | std::ios::binary | std::ios::trunc
                              : std::ios::in | std::ios::out | std::ios::binary;
    file_.open(path, openMode);
    if (!file_) {
        sink.message(MessageOf(FileMessage::CantOpenPath, {path.string()}));
        return false;
    }
    return true;
}

bool OutputFile::writeAndClose(std::span<const std::uint8_t> bytes, MessageSink& sink) {
    file_.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    // The stream is tested after close, so a failure while flushing on close also counts as a
    // write failure.
    file_.close();
    if (!file_) {
        sink.message(MessageOf(FileMessage::CantWritePath, {path_.string()}));
        return false;
    }
    return true;
}

} // namespace tindrel
