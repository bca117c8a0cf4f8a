/*
 * Reads and writes the serial number string descriptor of a parameter block. In a fixed block the
 * string sits in a slot whose offset comes from the serial flash layout, measured from the
 * parameters area. In a compact block it is the third descriptor of a chain that starts at
 * compact::kFirstString; it is found by stepping over the first two using their length bytes.
 * Reading checks the descriptor's type and length and turns its UTF-16LE units into UTF-8, while
 * writing to a compact block also moves ParameterLength by the chain's change in size.
 */
#include "run/SerialNumberText.h"

#include "burn/CompactStrings.h"
#include "burn/StorageAccess.h"
#include "image/StorageLayout.h"
#include "params/CompactChain.h"
#include "params/UsbString.h"

#include <algorithm>

namespace tindrel {
namespace {

// The USB descriptor type of a string descriptor.
constexpr std::uint8_t kStringType = 3;
// Zero-based, so index 2 is the chain's third string.
constexpr std::size_t kSerialNumberIndex = 2;
// The valid length bytes of a string descriptor: compact chain and fixed slots.
constexpr std::size_t kCompactMinLength = 2;
constexpr std::size_t kFixedMinLength = 3;
// The largest length byte accepted: a 2-byte header plus 30 UTF-16 units.
constexpr std::size_t kMaxLength = 62;

void appendUtf8(std::string& text, std::uint16_t unit) {
    // Each unit is encoded on its own, so a surrogate pair is never joined and both of its halves
    // become '?'.
    if (unit < 0x20 || (unit >= 0xD800 && unit <= 0xDFFF)) {
        text += '?';
    } else if (unit < 0x80) {
        text += static_cast<char>(unit);
    } else if (unit < 0x800) {
        // Two-byte form; for example, 0xE9 gives 0xC3 0xA9.
        text += static_cast<char>(0xC0 | (unit >> 6));
        text += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (unit >> 12));
        text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

// The characters of the descriptor at offset, when it is valid and lies within the block.
std::string descriptorText(std::span<const std::uint8_t> block, std::size_t offset,
                           std::size_t minLength) {
    const auto head = Within(block, offset, 2);
    // The header is checked first, so the length byte is trusted only within 2..62 for compact
    // blocks or 3..62 for fixed slots.
    if (!head || (*head)[1] != kStringType || (*head)[0] < minLength || (*head)[0] > kMaxLength)
        return {};
    const auto descriptor = Within(block, offset, (*head)[0]);
    if (!descriptor)
        return {};
    std::string text;
    // Units are little-endian byte pairs after the 2-byte header. An odd length leaves its last
    // byte unread; for example, length 7 reads the units at 2 and 4.
    for (std::size_t at = 2; at + 1 < descriptor->size(); at += 2)
        appendUtf8(text,
                   static_cast<std::uint16_t>((*descriptor)[at] | ((*descriptor)[at + 1] << 8)));
    return text;
}

// Where the fixed block's serial number slot lies in the block.
struct Slot {
    std::size_t offset;
    std::size_t length;
};
Slot fixedSerialSlot(BackendClass backend) {
    const auto& layout = SerialFlashLayout(backend, false);
    const auto slot = layout.at(StorageArea::SerialNumberString);
    // The offset is measured from the Parameters area, because the block starts there.
    return {slot.address - layout.at(StorageArea::Parameters).address, slot.length};
}

} // namespace

bool WriteSerialNumber(std::span<std::uint8_t> block, BackendClass backend, std::string_view text,
                       ParameterState& parameters) {
    if (!IsCompactBackend(backend)) {
        const auto slot = fixedSerialSlot(backend);
        const auto area = Within(block, slot.offset, slot.length);
        return area && WriteStringArea(*area, text);
    }
    const auto change = ReplaceCompactString(block, kSerialNumberIndex, ToStringDescriptor(text));
    if (!change)
        return false;
    // The chain grew or shrank by *change bytes, so the block's recorded length follows it.
    parameters.ParameterLength += *change;
    return true;
}

std::string SerialNumberText(std::span<const std::uint8_t> block, BackendClass backend) {
    if (!IsCompactBackend(backend)) {
        const auto [offset, length] = fixedSerialSlot(backend);
        // The block is cut at the slot's end, so the descriptor cannot be read past its slot.
        return descriptorText(block.first(std::min<std::size_t>(block.size(), offset + length)),
                              offset, kFixedMinLength);
    }
    std::size_t at = compact::kFirstString;
    for (std::size_t index = 0; index < kSerialNumberIndex; ++index) {
        // A length byte under 2 cannot be a descriptor, so the walk gives up and returns empty
        // text.
        if (at >= block.size() || block[at] < kCompactMinLength)
            return {};
        at += block[at];
    }
    return descriptorText(block, at, kCompactMinLength);
}

} // namespace tindrel
