#pragma once

#include "device/Backend.h"
#include "image/StorageLayout.h"
#include "params/ParameterLayout.h"
#include "params/ParameterState.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tindrel {

// Offsets and sizes of the compact chain.
namespace compact {
inline constexpr std::size_t kSizeByte = 0x14;
inline constexpr std::size_t kFirstString = 0x15;
inline constexpr std::size_t kStringCount = 4;
inline constexpr std::size_t kS3S4InfoSize = 7;
inline constexpr std::uint8_t kFirstAeFlag = 0x20;
inline constexpr std::uint8_t kSecondAeFlag = 0x40;
inline constexpr std::size_t kDriverParametersSize = 32;
inline constexpr std::size_t kVideoControlSize = 118;
} // namespace compact

// The serial-flash layout of a compact parameter layout: where the parts behind the base part go.
const StorageLayout& CompactSerialFlashLayout(ParameterLayout layout);

// (byte 0x14 & 0x1F) × 64.
int EepromCapacityOf(std::span<const std::uint8_t> block);

// Bytes 1 to 3 hold the layout's family marker ("694" or "637").
bool HasFamilyMarker(std::span<const std::uint8_t> block, ParameterLayout layout);

// Walks the chain: 0x15 plus the four string lengths, plus 7, plus for CompactAe the AE area (the
// two record lengths when bit 5 of byte 0x14 is set, the second counted as 1 unless bit 6 is set;
// 2 when bit 5 is clear). Nothing when the walk would read or end past the data.
std::optional<std::size_t> CompactBaseLength(std::span<const std::uint8_t> data,
                                             ParameterLayout layout);

// Sets ParameterLength from the block and, for EEPROM storage, EepromCapacity. False (state
// unchanged) when the chain leaves the block.
bool ComputeParameterLength(std::span<const std::uint8_t> block, ParameterLayout layout,
                            MemoryKind storage, ParameterState& state);

// Bytes of the serial-flash parts kept behind the base part in the block: the application
// parameters record (its first byte L), 32 driver parameter bytes and, for CompactVideo, 118
// video control bytes. Nothing when they would pass the end of the block.
std::optional<std::size_t> CompactTailLength(std::span<const std::uint8_t> block,
                                             std::size_t baseLength, ParameterLayout layout);

} // namespace tindrel
