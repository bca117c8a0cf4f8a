#pragma once

#include <string_view>

namespace tindrel {

// ParseSignedHex16: read as HexCStringToDec does; a text that (lower-cased) starts with 8, 9 or
// a to f and has four characters (a blank that ends the number not counted) is a signed 16-bit
// number, so ffff is -1 and 8000 is -32768.
int ParseSignedHex16(std::string_view text);

} // namespace tindrel
