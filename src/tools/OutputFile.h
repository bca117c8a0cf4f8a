#pragma once

#include "common/MessageSink.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace tindrel {

enum class FileWriteMode {
    // Create the file, or empty an existing one.
    Replace,
    // Write over the beginning of an existing file, keeping what lies beyond.
    Overwrite,
};

// A file the tools write their dumps into. Failures show a message naming the file.
class OutputFile {
public:
    // Shows "Can't open file PATH!" when the file cannot be opened.
    bool open(const std::filesystem::path& path, FileWriteMode mode, MessageSink& sink);
    // Writes the bytes and closes the file; shows "Can't write file PATH!" when that fails.
    bool writeAndClose(std::span<const std::uint8_t> bytes, MessageSink& sink);

private:
    std::filesystem::path path_;
    std::fstream file_;
};

} // namespace tindrel
