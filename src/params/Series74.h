#pragma once

#include "device/TindrelLib.h"

#include <cstdint>
#include <span>

namespace tindrel {

// Where the chip keeps its family text in its ROM (read with request 9).
inline constexpr std::uint32_t kRomFamilyAddress = 0x9FF8;

// A fixed block is of the "74" series when its bType begins with "74", or, when bytes 0 and 1
// are both 0xFF, when the 8 bytes at 0x9FF8 of the chip's ROM begin with "74". A failed ROM read
// counts as another series.
bool IsSeries74(std::span<const std::uint8_t> block, TindrelLib& lib);

} // namespace tindrel
