#pragma once

#include <cstdint>
#include <string_view>

namespace tindrel {

// Text-to-number readers of the edit boxes. The number starts at 0; a blank is skipped while the
// number is still 0 and ends the reading once it is not; any other character that is not a digit
// ends the reading with failure, keeping the number read so far.
struct TextNumber {
    std::uint32_t value = 0;
    bool ok = false;
};

// The value of a hexadecimal digit "0"-"9" or "a"-"f" in either case; -1 for any other character.
int HexDigitValue(char c);

// Hexadecimal digits "0"-"9" and "a"-"f" in either case; a "0x" prefix fails at the "x".
TextNumber HexCStringToDec(std::string_view text);
// Decimal digits "0"-"9".
TextNumber DecCStringToDec(std::string_view text);

} // namespace tindrel
