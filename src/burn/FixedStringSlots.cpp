/*
 * Repairs a fixed parameter block's string slots in place before they are burned, and on some
 * Fixed2048 tags maintains the offset words stored in slot 0.
 */
#include "burn/FixedStringSlots.h"

#include "image/StorageLayout.h"

#include <algorithm>

namespace tindrel {
namespace {

constexpr std::size_t kSlotSize = kFixedStringSlotSize;
constexpr std::size_t kSlotCount = 5;
constexpr std::size_t kOffsetWords = 0x20;

bool isValidSlot(std::span<const std::uint8_t> slot) {
    // A slot is kept when its length byte is 3 to 62 and its type byte is 3.
    return slot[0] >= 3 && slot[0] <= 62 && slot[1] == 3;
}

void putWord(std::span<std::uint8_t> block, std::size_t slot, std::uint16_t value) {
    // Big-endian word j of the offset table. Example: slot 2 with 64-byte slots stores 0x0080 at
    // 0x24.
    block[kOffsetWords + 2 * slot] = static_cast<std::uint8_t>(value >> 8);
    block[kOffsetWords + 2 * slot + 1] = static_cast<std::uint8_t>(value);
}

} // namespace

void RepairFixedStringSlots(std::span<std::uint8_t> block, const RomVersion& version) {
    // Blocks too short for slot 0 plus the five checked slots are left as they are.
    if (block.size() < kSlotSize * (kSlotCount + 1))
        return;
    const bool fixed2048 = ClassifyBackend(version) == BackendClass::Fixed2048;
    const bool tag745 = fixed2048 && IsTag(version, "745R");
    const bool series74 = fixed2048 && IsTag(version, "74");
    for (std::size_t j = 1; j <= kSlotCount; ++j) {
        auto slot = block.subspan(kSlotSize * j, kSlotSize);
        if (isValidSlot(slot)) {
            if (tag745)
                putWord(block, j, static_cast<std::uint16_t>(kSlotSize * j));
            continue;
        }
        if (series74) {
            if (j == kSlotCount)
                break;
            putWord(block, j, 0);
        }
        // The rest of the slot is erased, and the empty descriptor, length 2 and type 3, leads it.
        std::fill(slot.begin(), slot.end(), 0xFF);
        slot[0] = 0x02;
        slot[1] = 0x03;
    }
}

} // namespace tindrel
