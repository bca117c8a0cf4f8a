#pragma once

#include "common/Result.h"
#include "device/Backend.h"
#include "run/RecoveryHold.h"
#include "run/RecoveryRecord.h"
#include "run/WallTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tindrel {

// The recovery store: the folder under the working folder that holds, for each camera a burn
// was about to erase, its storage as it read (recovery/<tag>-<yyyymmdd-hhmmss>.bin, or
// <tag>-port<P>-<yyyymmdd-hhmmss>.bin for a camera on a station's port P; exactly the storage
// image, so that it can be burned back as an all-in-one "File:" source) and beside it its record
// (the same name with ".info": the camera and the state of its pass, see RecoveryRecord).
inline constexpr const char* kRecoveryFolder = "recovery";
inline constexpr const char* kRecoveryRecordExtension = ".info";
// A second copy saved in the same second gets "-2", the next "-3", up to this number.
inline constexpr int kMaxRecoveryNameNumber = 99;

// One copy of the store.
struct RecoveryCopy {
    std::filesystem::path file;
    // The start of the run that saved it (from its name when it has no record).
    WallTime saved{};
    std::uintmax_t size = 0;
    // Nothing when no readable record lies beside the bytes (a copy of an older program, or one
    // whose save did not finish): such a copy is listed but never offered.
    std::optional<RecoveryRecord> record;
    // A living program holds it: its pass is under way, or it is being burned back.
    bool held = false;
};

// Whether a blank camera may be offered the copy: its pass failed, or it was left "saved" by a
// program that no longer holds it (a crash or a power cut in the middle of the pass), and no
// program is using it now.
bool IsOfferable(const RecoveryCopy& copy);

// The ROM version's four tag characters, each one that is not an ASCII letter or digit written
// as '_': the tag comes from the device and becomes part of a file name.
std::string RecoveryTag(const RomVersion& version);

// The record file beside a copy's bytes.
std::filesystem::path RecoveryRecordFile(const std::filesystem::path& copyFile);

// Saves the bytes under a name no other copy has (created exclusively, so programs sharing the
// working folder never overwrite each other's copy), with the record beside them in state
// "saved", and holds the copy. The folder, the bytes and the record are flushed to the disk
// before this returns. Fails with "The camera's data could not be saved to PATH before the
// erase: ... nothing was erased.", leaving no copy behind.
Result<RecoveryHold> SaveRecoveryCopy(const std::filesystem::path& workingFolder,
                                      const RecoveryCamera& camera, WallTime runStart,
                                      std::span<const std::uint8_t> bytes);

// Every copy of the store, oldest first (by the run's start, then by the name's number). Names
// that are not a copy's are passed over.
std::vector<RecoveryCopy> ListRecoveryCopies(const std::filesystem::path& workingFolder);

// The copies a blank camera of the version's tag (letter case ignored) whose storage holds
// exactly size bytes may be offered (IsOfferable), oldest first: the first copy of a camera is
// the one saved before anything was written to it. A camera on a station's port is offered only
// the copies saved on that port, and one outside a station only those saved outside one: the
// cameras of a station burn at once, and a blank camera must not take another port's data.
std::vector<RecoveryCopy> OfferableRecoveryCopies(const std::filesystem::path& workingFolder,
                                                  const RomVersion& version, std::uintmax_t size,
                                                  std::optional<int> port);

// Records that the copy's pass failed. Fails with "The recovery copy PATH could not be marked
// failed: ..." when its record cannot be read or written.
Result<void> MarkRecoveryCopyFailed(const std::filesystem::path& file);

// Records that the copy's pass passed, then deletes the copy and its record. A copy whose state
// cannot be recorded fails with "The recovery copy PATH could not be marked done: ..."; one that
// is marked but cannot be deleted is never offered again.
Result<void> MarkRecoveryCopyDone(const std::filesystem::path& file);

// The copy's bytes; fails with the file message when it cannot be read or no longer holds size
// bytes.
Result<std::vector<std::uint8_t>> ReadRecoveryCopy(const std::filesystem::path& file,
                                                   std::size_t size);

} // namespace tindrel
