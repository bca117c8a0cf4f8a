#pragma once

#include "params/ParameterLayout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tindrel {

// The four USB string descriptors of a compact block, one after another from offset 0x15, each
// a length byte, a type byte and the characters.

// Offset of string `index` (0 to 3), found by walking the length bytes before it; nothing when
// the walk leaves the bytes.
std::optional<std::size_t> CompactStringOffset(std::span<const std::uint8_t> block,
                                               std::size_t index);

// Puts `descriptor` (its length byte first) in place of string `index`. A different length
// shifts the rest of the block by the difference: bytes pushed past the end are lost, bytes
// freed at the end become 0xFF. Gives the change of length, or nothing (block unchanged) when
// the string or the descriptor does not fit the block.
std::optional<int> ReplaceCompactString(std::span<std::uint8_t> block, std::size_t index,
                                        std::span<const std::uint8_t> descriptor);

// A compact string descriptor is valid with a length byte of 2 to 62 and the type byte 3.
bool IsValidCompactString(std::span<const std::uint8_t> block, std::size_t offset);

// Replaces the first invalid string and every later one by the empty descriptor 02 03, then
// writes the S3/S4 info 07 FF FF FF FF FF FF behind the fourth. True when it repaired anything.
bool RepairCompactStrings(std::span<std::uint8_t> block);

// The working length of the block as composition takes it: 0x15, the four strings, the S3/S4
// info and for CompactAe the AE area, whose record lengths it sets as the layout demands
// (the second record's length byte becomes 1 when bit 6 of byte 0x14 is clear, both bytes 1 when
// bit 5 is clear). Nothing when the walk leaves the block.
std::optional<std::size_t> NormaliseCompactLength(std::span<std::uint8_t> block,
                                                  ParameterLayout layout);

// After a string repair: rebuilds the AE area (CompactAe) from the flags of byte 0x14 and the
// parts behind the base part (application parameters 02 00, driver parameters and video control
// data all 0xFF). Gives the new length.
std::optional<std::size_t> RebuildCompactTail(std::span<std::uint8_t> block,
                                              ParameterLayout layout);

} // namespace tindrel
