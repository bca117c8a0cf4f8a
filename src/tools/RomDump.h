#pragma once

#include "common/MessageSink.h"
#include "device/TindrelLib.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tindrel {

// The chip's ROM address space that request 9 reads.
constexpr std::uint32_t kRomAddressSpace = 0x10000;

// The window state Dump reads: the two range edits and the target path with its "_AIO" flag.
struct RomDumpRequest {
    std::string firstText;
    std::string lastText;
    std::string targetPath;
    bool aioTarget = false;
};

// The file a ROM dump goes to: the target path (without its last four characters when the target
// folder is an "_AIO" folder) followed by "-ROM.BIN".
std::filesystem::path RomDumpFileName(const std::string& targetPath, bool aioTarget);

// Dump: reads the inclusive address range of the ROM and writes it to RomDumpFileName; true after
// "Rom Dump OK!". A range that is empty, not increasing or outside the ROM address space, a failed
// read and a file that cannot be written are reported and leave every file as it was.
bool DumpRom(TindrelLib& lib, MessageSink& sink, const RomDumpRequest& request);

} // namespace tindrel
