/*
 * Reads a hex box's text, treating a four-digit value with the top bit set as a signed 16-bit
 * number.
 */
#include "ui/params/SignedHex.h"

#include "common/TextNumber.h"

#include <cctype>
#include <cstdint>

namespace tindrel {

int ParseSignedHex16(std::string_view text) {
    const std::uint32_t value = HexCStringToDec(text).value;
    // The characters up to a blank that follows the number's first character.
    std::size_t length = text.size();
    // The length ends at the first blank after index 0, unless the text itself starts with a
    // blank. So "ffff 12" counts as four characters and gives -1, while "fff" gives 4095.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == ' ' && text[0] != ' ') {
            length = i;
            break;
        }
    }
    const char first =
        text.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    const bool negative = first == '8' || first == '9' || (first >= 'a' && first <= 'f');
    if (negative && length == 4)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return static_cast<int>(value);
}

} // namespace tindrel
