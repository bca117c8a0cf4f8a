/*
 * Converts between plain text and USB string descriptors, and writes a descriptor into a
 * fixed-size string area with the rest padded. Each character takes two bytes with a zero high
 * byte.
 */
#include "params/UsbString.h"

#include <algorithm>

namespace tindrel {

namespace {
constexpr int kMaxDescriptorTextBytes = 60;
}

std::vector<std::uint8_t> ToStringDescriptor(std::string_view text) {
    // For example, the text "AB" gives n = 2 and the bytes 6, 3, 'A', 0, 'B', 0. The 30-character
    // cap keeps the length byte at 62 or less.
    const auto n = std::min(text.size(), kMaxStringCharacters);
    std::vector<std::uint8_t> descriptor;
    descriptor.reserve(2 * n + 2);
    descriptor.push_back(static_cast<std::uint8_t>(2 * n + 2));
    descriptor.push_back(kStringDescriptorType);
    for (std::size_t i = 0; i < n; ++i) {
        descriptor.push_back(static_cast<std::uint8_t>(text[i]));
        descriptor.push_back(0x00);
    }
    return descriptor;
}

std::string StringDescriptorText(std::span<const std::uint8_t> descriptor) {
    // The 60-byte limit matches the 30 characters ToStringDescriptor writes at most, so a longer
    // claimed length yields an empty string.
    if (descriptor.size() < 2 || descriptor[1] != kStringDescriptorType ||
        int{descriptor[0]} - 2 > kMaxDescriptorTextBytes)
        return {};
    // The descriptor's own length byte sets where reading stops, clamped to the span. An odd
    // length skips its final lone byte.
    const std::size_t end = std::min<std::size_t>(descriptor[0], descriptor.size());
    std::string text;
    for (std::size_t i = 2; i < end; i += 2)
        text.push_back(static_cast<char>(descriptor[i]));
    return text;
}

bool WriteStringArea(std::span<std::uint8_t> area, std::string_view text) {
    const auto descriptor = ToStringDescriptor(text);
    if (descriptor.size() > area.size())
        return false;
    std::copy(descriptor.begin(), descriptor.end(), area.begin());
    // Everything after the descriptor becomes 0xFF, so a shorter new text leaves no bytes of the
    // old one behind.
    std::fill(area.begin() + static_cast<std::ptrdiff_t>(descriptor.size()), area.end(), 0xFF);
    return true;
}

} // namespace tindrel
