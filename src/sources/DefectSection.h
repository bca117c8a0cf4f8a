#pragma once

#include "sources/SourceStatus.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tindrel {

// Lays the D defect tables of a sensor table text out as the DefectSection (stored at 0xA800;
// addresses absolute, 16-bit values big-endian). G, the first table, holds the count D - 1, the
// version (must be 0), two bytes kept at offsets 6 and 7 and 8 x (D - 1) index bytes; the rest of
// G (R bytes) is block 0, table 1 + j is block 1 + j:
//   0: D - 1    1: version    2: address of the index bytes    4: end address    6, 7: G[2], G[3]
//   8 + 2j: address A[j] of block j (j = 0 .. D - 1)
//   2D + 8: the index bytes
//   A[j] - 0xA800: block j, its 16-bit length, then its bytes, each block right behind the last.
// With D = 1 there are no index bytes and A[0] alone follows the fixed header, so block 0 starts
// at offset 10 and nothing overlaps. Fails when G is too short for its index bytes, D - 1 does
// not fit its byte, or the blocks do not fit the section.
SourceStatus BuildDefectSection(const std::vector<std::span<const std::uint8_t>>& tables,
                                std::span<std::uint8_t> section);

} // namespace tindrel
