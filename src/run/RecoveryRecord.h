#pragma once

#include "device/Backend.h"
#include "run/WallTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

// Where a recovery copy's pass stands. Saved: the pass is under way (or its program died before
// it could say otherwise); Failed: the pass failed after the storage was first written; Done: the
// pass passed, the copy is no longer needed.
enum class RecoveryState { Saved, Failed, Done };

// "saved", "failed", "done".
std::string_view RecoveryStateName(RecoveryState state);

// An area the burn keeps from the camera, by its name and the CRC-16 of its bytes.
struct KeptAreaFingerprint {
    std::string name;
    std::uint16_t crc16 = 0;
};

// What the burn knows of the camera a copy came from.
struct RecoveryCamera {
    RomVersion version;
    BackendClass backend = BackendClass::Fixed2048;
    MemoryKind storage = MemoryKind::SerialFlash;
    // String 2 as text; empty when the storage holds none.
    std::string serialNumber;
    std::vector<KeptAreaFingerprint> keptAreas;
    // The station's port the camera was plugged into; nothing outside a station.
    std::optional<int> port;
};

// The record kept beside a copy's bytes.
struct RecoveryRecord {
    RecoveryState state = RecoveryState::Saved;
    RecoveryCamera camera;
    WallTime runStart{};
};

// The record as "key=value" lines: state, rom_version (the eight bytes in hex), backend, storage,
// serial_number, run_start (yyyymmdd-hhmmss, UTC), port (only for a station's camera) and one
// "kept=CRC NAME" line per kept area.
// Values are written with "\\", "\n" and "\r" escaped, so every record is one line per key.
std::string RecoveryRecordText(const RecoveryRecord& record);

// The record of such a text; nothing when a key it needs is missing or a value is not one it
// writes. Keys it does not know are passed over.
std::optional<RecoveryRecord> ParseRecoveryRecord(std::string_view text);

} // namespace tindrel
