#pragma once

#include "timing/TimingTableDocument.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tindrel {

// The compiled config: its fields big-endian in record order. The table numbers (bytes 20, 21
// and, in the long layout, 41) are translated by the compiler and the reader; byte 42 on holds
// the reserved bytes of the long layout.
inline constexpr std::size_t kConfigInitialTableByte = 20;
inline constexpr std::size_t kConfigFrameRateTableByte = 21;
inline constexpr std::size_t kConfigIqTableByte = 41;
inline constexpr std::size_t kConfigReservedByte = 42;

// Writes every field but the table numbers and reserved bytes into the first 41 bytes of `out`.
void EncodeConfigFields(const ConfigRecord& config, std::span<std::uint8_t> out);
// Reads every field but the table numbers and reserved bytes from the first 41 bytes of `in`.
void DecodeConfigFields(std::span<const std::uint8_t> in, ConfigRecord& config);

} // namespace tindrel
