#pragma once

#include "common/MessageSink.h"
#include "common/Result.h"
#include "device/Backend.h"
#include "image/BurnImage.h"
#include "params/SourcePick.h"

#include <cstddef>
#include <filesystem>

namespace tindrel {

// Bytes of ROM code a backend keeps from a file, at most.
std::size_t RomCodeMaximum(BackendClass backend);

enum class RomCodeLoad {
    Loaded,
    // The file cannot be opened: the section and RomCodeFromFile keep what they had.
    Skipped,
};

// Loads the code behind the bypass length into RomCodeSection (0xFF behind it) inside an open
// connection, cut to the backend's maximum, and sets RomCodeFromFile. The run ends on a failure:
// "Incorrect Source File (Code)." (error icon) for a file shorter than the bypass length,
// "Request to Driver Failed!" when GetBypassLength fails.
Result<RomCodeLoad> LoadRomCodeFile(const std::filesystem::path& path, TindrelLib& lib,
                                    BackendClass backend, BurnImage& image);

// The ROM "File:" radio: asks for the file with pick, then checks it against the bypass length
// through a connection of its own. Cancel (or a file that cannot be opened) leaves RomCodeSection
// 0xFF and RomCodeFromFile false. The section is not filled here; the run loads the code.
SourcePick PickRomCodeFile(TindrelLib& lib, MessageSink& sink, const FilePicker& pick,
                           BurnImage& image);

} // namespace tindrel
