#pragma once

#include "common/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

// The program's one way to read and write files. Failures carry the file message naming the
// path: "Can't open file PATH!", "Can't read file PATH!" or "Can't write file PATH!"; callers
// that name a file otherwise show their own message instead.

struct FileBytes {
    std::uintmax_t length = 0;       // the whole file's length
    std::vector<std::uint8_t> bytes; // at most the bytes asked for, from the offset asked for
};

// The whole file as text (bytes as they are, no line-end translation).
Result<std::string> ReadWholeFile(const std::filesystem::path& path);

// At most maxBytes of the file from offset (none past its end) and the file's length.
Result<FileBytes> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t offset,
                                std::size_t maxBytes);

// Whether a write waits until its bytes are on the disk, not only in the system's cache: what a
// burn keeps before it erases a camera and the run log are flushed.
enum class Durability { Cached, Flushed };

// A flushed write waits for the file and for its folder: a failure of either flush is a failure
// of the write.

// Replaces the file's content, or creates it: the bytes go to a temporary file beside it (its
// name with ".tmp" appended), which is then renamed over it, so a failed write leaves the old
// file whole. Flushed also flushes the file before the rename and its folder after it, so that
// the file is either whole on the disk or as it was.
Result<void> WriteWholeFileAtomically(const std::filesystem::path& path,
                                      std::span<const std::uint8_t> bytes,
                                      Durability durability = Durability::Cached);
Result<void> WriteWholeFileAtomically(const std::filesystem::path& path, std::string_view text,
                                      Durability durability = Durability::Cached);

// Creates the file with the bytes under a name nobody holds: the bytes go to a temporary file
// created exclusively under a name of this process and attempt ("NAME.PID-N.tmp"), which is then
// linked under the name (a link never replaces a file), so the file appears whole or not at all,
// and programs creating files in one folder never write into each other's. NameTaken, with
// nothing changed, when a file of that name exists.
enum class NewFile { Written, NameTaken };
Result<NewFile> WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                             Durability durability);

// Appends the text at the file's end in one write on a descriptor opened for appending, so that
// lines appended by several processes at once never mix; creates the file when it does not exist
// (a flushed append then also flushes the folder that holds the new file). With a header, a file
// that does not exist yet is first created holding it, as WriteNewFile creates files, so that of
// several writers creating the file at once exactly one header lands and every text follows it.
Result<void> AppendToFile(const std::filesystem::path& path, std::string_view text,
                          Durability durability, std::string_view header = {});

// Creates the folder and any missing folder above it; a folder that exists is fine. Flushed
// flushes the folder above each one it created, so that the new folder itself lasts. Fails with
// "Can't write file PATH!" naming the folder.
Result<void> CreateFolders(const std::filesystem::path& folder, Durability durability);

} // namespace tindrel
