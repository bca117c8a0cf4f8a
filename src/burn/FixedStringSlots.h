#pragma once

#include "device/Backend.h"

#include <cstdint>
#include <span>

namespace tindrel {

// The five 64-byte string slots of a fixed block (slot j at 64 × j). A slot that is not a valid
// string descriptor (length byte 3 to 62, type 3) is filled with 0xFF and starts with the empty
// descriptor 02 03. Fixed2048 adds two rules: with tag "745R" a valid slot's offset is stored
// big-endian at 0x20 + 2j; with a tag beginning "74" an invalid fifth slot ends the walk and
// stays as it is, and any other invalid slot first has its offset word set to 0.
void RepairFixedStringSlots(std::span<std::uint8_t> block, const RomVersion& version);

} // namespace tindrel
