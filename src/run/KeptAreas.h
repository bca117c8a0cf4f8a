#pragma once

#include "burn/BurnStep.h"
#include "run/RecoveryRecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tindrel {

// A range of the storage whose bytes a burn takes from the camera rather than from a source.
struct KeptRange {
    std::string name;
    std::uint32_t address = 0;
    std::size_t length = 0;
};

// The ranges a pass keeps from the camera: the ROM code (its first 16 bytes among them) when no
// ROM code file replaces it, the serial number (a string slot of the fixed backends, the head of
// the compact chain), the defect positions and the custom space when their Reservation boxes are
// checked.
std::vector<KeptRange> KeptRanges(const RomVersion& version, MemoryKind storage,
                                  const BurnImage& image, const ParameterState& parameters,
                                  const ReservationBoxes& boxes);

// True when a kept range reads erased on the camera but holds data in the copy: the camera lost
// what the copy keeps. A range that leaves either storage is passed over.
bool LostOnCamera(std::span<const std::uint8_t> camera, std::span<const std::uint8_t> copy,
                  const std::vector<KeptRange>& ranges);

// True when the ROM code of a serial flash is incomplete: its first 16 bytes read erased while
// the rest of its area holds code, as only a burn that stopped before its verify leaves it.
bool RomCodeIncomplete(std::span<const std::uint8_t> storage, const RomVersion& version);

// What a recovery copy's record says of the camera whose storage read `stored`: its serial number
// and the CRC-16 of each kept range.
RecoveryCamera CameraOfStorage(std::span<const std::uint8_t> stored, const RomVersion& version,
                               MemoryKind storage, const std::vector<KeptRange>& ranges);

} // namespace tindrel
