#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tindrel {

// Reads an address or byte edit of the tools as an unsigned hexadecimal number: leading blanks
// are skipped, an optional "0x" prefix is accepted and reading stops at the first character that
// is not a hex digit (so "zz" reads as 0). A value past 32 bits stays at 0xFFFFFFFF. An empty
// text gives nothing.
std::optional<std::uint32_t> ReadHexField(std::string_view text);

// A byte as the tools show it: lower-case hexadecimal without leading zeros.
std::string HexByteText(std::uint8_t value);

} // namespace tindrel
