#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

inline constexpr std::size_t kMaxStringCharacters = 30;
inline constexpr std::uint8_t kStringDescriptorType = 3;

// The USB string descriptor of a text: length 2n + 2 (8 bits), type 3, then each character's
// 8-bit code followed by 0x00. Texts longer than 30 characters are cut.
std::vector<std::uint8_t> ToStringDescriptor(std::string_view text);

// The text of a string descriptor: the low bytes at offsets 2, 4, ... below its length, taken
// only when the type is 3 and the length minus 2 is at most 60; otherwise empty. Bytes past the
// end of the span are never read.
std::string StringDescriptorText(std::span<const std::uint8_t> descriptor);

// Writes the text's descriptor at the start of a fixed-layout string area and sets every
// remaining pair of bytes to 0xFF 0xFF. An area too small for the descriptor is left alone.
bool WriteStringArea(std::span<std::uint8_t> area, std::string_view text);

} // namespace tindrel
