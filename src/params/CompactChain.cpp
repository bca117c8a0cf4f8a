/*
 * Measures a compact parameter block from its own bytes. The base length comes from walking length
 * bytes from 0x15 onward, the EEPROM capacity comes from the size byte, and the tail length adds
 * the application parameters record and the fixed-size parts behind the base.
 * ComputeParameterLength stores the walk's result in ParameterState, and CompactTailLength builds
 * on that base length to size a serial-flash file.
 */
#include "params/CompactChain.h"

#include <algorithm>

namespace tindrel {

// CompactVideo gets its own backend class's layout; every other layout, fixed ones included, gets
// the CompactAe layout.
const StorageLayout& CompactSerialFlashLayout(ParameterLayout layout) {
    return SerialFlashLayout(layout == ParameterLayout::CompactVideo ? BackendClass::CompactVideo
                                                                     : BackendClass::CompactAe,
                             false);
}

int EepromCapacityOf(std::span<const std::uint8_t> block) {
    if (block.size() <= compact::kSizeByte)
        return 0;
    // Bits 5 and 6 are the AE flags and are masked out, so they never change the capacity.
    // Example: a size byte of 0x63 gives 0x03 × 64 = 192 bytes. The largest capacity is 31 × 64 =
    // 1984.
    return (block[compact::kSizeByte] & 0x1F) * 64;
}

bool HasFamilyMarker(std::span<const std::uint8_t> block, ParameterLayout layout) {
    const auto marker = FamilyMarker(layout);
    // The size check makes sure that bytes 1 to marker size exist before std::equal reads them. A
    // layout without a marker never matches.
    return marker && block.size() > marker->size() &&
           std::equal(marker->begin(), marker->end(), block.begin() + 1);
}

std::optional<std::size_t> CompactBaseLength(std::span<const std::uint8_t> data,
                                             ParameterLayout layout) {
    if (data.size() <= compact::kSizeByte)
        return std::nullopt;
    const std::uint8_t flags = data[compact::kSizeByte];
    // Each length byte counts itself, so p jumps from one length byte to the next. Example: string
    // lengths 10, 8, 12 and 6 give 0x15 + 36 = 0x39, then + 7 = 0x40. For CompactAe with both
    // flags, a first record of 9 at 0x40 and a second of 21 at 0x49 end at 0x5E.
    std::size_t p = compact::kFirstString;
    bool inside = true;
    const auto advanceBy = [&](std::size_t at) {
        // A length byte outside the data stops the walk, and every later step is skipped.
        if (at >= data.size()) {
            inside = false;
            return;
        }
        p += data[at];
    };
    for (std::size_t i = 0; i < compact::kStringCount && inside; ++i)
        advanceBy(p);
    p += compact::kS3S4InfoSize;
    if (inside && layout == ParameterLayout::CompactAe) {
        if (flags & compact::kFirstAeFlag) {
            advanceBy(p);
            if (flags & compact::kSecondAeFlag)
                advanceBy(p);
            else
                p += 1;
        } else {
            p += 2;
        }
    }
    // A walk that ends exactly at data.size() is accepted.
    if (!inside || p > data.size())
        return std::nullopt;
    return p;
}

bool ComputeParameterLength(std::span<const std::uint8_t> block, ParameterLayout layout,
                            MemoryKind storage, ParameterState& state) {
    const auto length = CompactBaseLength(block, layout);
    if (!length)
        return false;
    state.ParameterLength = static_cast<int>(*length);
    // Storage kinds other than EEPROM leave EepromCapacity as it was.
    if (storage == MemoryKind::Eeprom)
        state.EepromCapacity = EepromCapacityOf(block);
    return true;
}

std::optional<std::size_t> CompactTailLength(std::span<const std::uint8_t> block,
                                             std::size_t baseLength, ParameterLayout layout) {
    if (baseLength >= block.size())
        return std::nullopt;
    // Example: L = 0x40 gives 64 + 32 = 96, or 96 + 118 = 214 for CompactVideo.
    std::size_t tail = block[baseLength] + compact::kDriverParametersSize;
    if (layout == ParameterLayout::CompactVideo)
        tail += compact::kVideoControlSize;
    // baseLength < size was checked above, so the subtraction cannot wrap.
    if (tail > block.size() - baseLength)
        return std::nullopt;
    return tail;
}

} // namespace tindrel
