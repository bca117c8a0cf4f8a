#pragma once

#include "common/MessageSink.h"
#include "device/TindrelLib.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace tindrel {

// Asks the user for the file of Flash Dump or Flash Verify; empty on cancel.
using FlashFileChooser = std::function<std::optional<std::filesystem::path>()>;

// Flash Dump: opens the library, asks for the file, reads the first 64 KiB of the flash and only
// then replaces the file's content with them, so a failed read or write costs no data. True
// after "Flash Dump OK!".
bool DumpFlashToFile(TindrelLib& lib, MessageSink& sink, const FlashFileChooser& chooseFile);

// Flash Verify: as Flash Dump, but the bytes go over the beginning of an existing file and
// success shows nothing; a cancelled dialog ends silently.
bool WriteFlashOverFile(TindrelLib& lib, MessageSink& sink, const FlashFileChooser& chooseFile);

} // namespace tindrel
