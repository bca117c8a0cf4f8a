/*
 * Parses and formats the hexadecimal text of the tool edits. Parsing skips leading blanks and an
 * optional prefix, then reads hex digits until the first other character.
 */
#include "tools/HexField.h"

#include "common/TextNumber.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tindrel {
namespace {

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::optional<std::uint32_t> ReadHexField(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::size_t start = std::min(text.find_first_not_of(" \t\r\n\v\f"), text.size());
    // The prefix only counts when a digit follows it; otherwise the "0" alone is the number.
    const auto rest = text.substr(start);
    // For example, "0x1F" skips the prefix. "0xg" keeps it, so the digits are just "0" and reading
    // stops at the 'x'.
    if ((rest.starts_with("0x") || rest.starts_with("0X")) && rest.size() > 2 &&
        isHexDigit(rest[2]))
        start += 2;
    std::size_t end = start;
    while (end < text.size() && isHexDigit(text[end]))
        ++end;
    auto digits = text.substr(start, end - start);
    // Leading zeros are removed before counting, so "000000001" is one digit. Nine significant
    // digits, such as "123456789", saturate to 0xFFFFFFFF.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    constexpr std::size_t kMaxDigits = 8;
    if (digits.size() > kMaxDigits)
        return 0xFFFFFFFFu;
    return HexCStringToDec(digits).value;
}

std::string HexByteText(std::uint8_t value) {
    char text[4];
    // Four chars hold at most "ff" and the terminating zero.
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

} // namespace tindrel
