#pragma once

#include "device/TindrelLib.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace tindrel::test {

using Bytes = std::vector<std::uint8_t>;

// One ROM version of each backend; the "745R" tag in lower case with another fifth character,
// as neither is tested.
inline const RomVersionBytes kCompactAe{'6', '9', '4', 'R', '0', 2, 0, 0};
inline const RomVersionBytes kCompactVideo{'6', '3', '7', 'R', '0', 2, 0, 0};
inline const RomVersionBytes kFixed694{'6', '9', '4', 'R', '0', 1, 0x20, 5};
inline const RomVersionBytes kFixed583{'5', '8', '3', 'R', '0', 1, 0x30, 5};
inline const RomVersionBytes kFixed471{'4', '7', '1', 'R', '0', 0, 0, 0};
inline const RomVersionBytes kFixed2048{'2', '3', '2', 'R', '0', 1, 0, 0};
inline const RomVersionBytes kTag745{'7', '4', '5', 'r', 'X', 1, 0, 0};

// Bytes from 0 to 199 that change with the position, so neither 0xEE nor 0xFF fills show up in
// them and a shifted copy does not match.
inline Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 200) % 200);
    return bytes;
}

inline bool FilledWith(std::span<const std::uint8_t> bytes, std::uint8_t value) {
    return std::all_of(bytes.begin(), bytes.end(), [value](auto b) { return b == value; });
}

} // namespace tindrel::test
