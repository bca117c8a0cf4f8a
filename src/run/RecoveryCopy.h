#pragma once

#include "common/Result.h"
#include "device/Backend.h"
#include "run/WallTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tindrel {

// The folder under the working folder that holds the recovery copies.
inline constexpr const char* kRecoveryFolder = "recovery";
// A second copy saved in the same second gets "-2", the next "-3", up to this number.
inline constexpr int kMaxRecoveryNameNumber = 99;

// A camera's storage as it read before a burn erased it, saved as
// recovery/<tag>-<yyyymmdd-hhmmss>.bin: the storage image a burn can take its kept data from.
struct RecoveryCopy {
    std::filesystem::path file;
    WallTime saved;
};

// The ROM version's four tag characters, each one that is not an ASCII letter or digit written
// as '_': the tag comes from the device and becomes part of a file name.
std::string RecoveryTag(const RomVersion& version);

// Saves the bytes under a free name for the version's tag and the time, through a temporary
// file flushed to the disk; creates the folder. Fails with "The camera's data could not be saved
// to PATH before the erase: ... nothing was erased."
Result<std::filesystem::path> SaveRecoveryCopy(const std::filesystem::path& workingFolder,
                                               const RomVersion& version, WallTime time,
                                               std::span<const std::uint8_t> bytes);

// The newest copy of a camera with the version's tag (letter case ignored) that holds exactly
// size bytes, a storage of the same kind; nothing when there is none. Names that are not a
// copy's are passed over.
std::optional<RecoveryCopy> FindRecoveryCopy(const std::filesystem::path& workingFolder,
                                             const RomVersion& version, std::uintmax_t size);

// The copy's bytes; fails with the file message when it cannot be read or no longer holds size
// bytes.
Result<std::vector<std::uint8_t>> ReadRecoveryCopy(const std::filesystem::path& file,
                                                   std::size_t size);

} // namespace tindrel
