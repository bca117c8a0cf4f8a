/*
 * Measures and walks a table of variable-length byte items. Each item's length follows from its
 * first byte, and the walk stops at the first run of four 0xFF bytes, at a first byte with no
 * length, or at the end of the bytes.
 */
#include "timing/CommandTable.h"

namespace tindrel {

std::size_t CommandItemLength(std::uint8_t first) {
    if (first < 0x20)
        return 4; // register write: address high, address low, mask, value
    if (first == 0xAA)
        return 1;
    if (first == 0xBB)
        return 3;
    if (first == 0xFF)
        return 4;
    // The exact first bytes above are tested before these masks, because 0xBB would otherwise
    // count as 1 + 3 * 11 = 34. With low nibble n, 0x93 gives 1 + 3 * 3 = 10 and 0x83 gives 1 + 3
    // = 4.
    const std::size_t n = first & 0x0F;
    if ((first & 0x90) == 0x90)
        return 1 + 3 * n;
    if (first >= 0x80)
        return 1 + n;
    return 0;
}

bool IsTerminatorAt(std::span<const std::uint8_t> bytes, std::size_t position) {
    // The first test keeps the subtraction from wrapping when position is past the end.
    if (position > bytes.size() || bytes.size() - position < kTerminatorLength)
        return false;
    for (std::size_t i = 0; i < kTerminatorLength; ++i) {
        if (bytes[position + i] != 0xFF)
            return false;
    }
    return true;
}

CommandTableWalk WalkCommandTable(std::span<const std::uint8_t> bytes, std::size_t start) {
    std::size_t position = start;
    while (position < bytes.size()) {
        if (IsTerminatorAt(bytes, position))
            return {CommandTableWalk::Result::Terminated, position + kTerminatorLength};
        const std::size_t length = CommandItemLength(bytes[position]);
        if (length == 0)
            return {CommandTableWalk::Result::BadByte, position};
        // A truncated last item can move position past the size; the loop then ends as
        // Unterminated.
        position += length;
    }
    return {CommandTableWalk::Result::Unterminated, bytes.size()};
}

} // namespace tindrel
