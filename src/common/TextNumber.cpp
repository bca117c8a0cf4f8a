/*
 * Turns edit-box text into unsigned numbers. Both public readers run the one loop in readNumber,
 * which takes a base and a digit function: hexDigit, built on HexDigitValue, for base 16, and
 * decDigit, for 0-9 only, for base 10.
 */
#include "common/TextNumber.h"

#include <optional>

namespace tindrel {
namespace {

std::optional<std::uint32_t> hexDigit(char c) {
    const int value = HexDigitValue(c);
    if (value < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> decDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint32_t>(c - '0');
    return std::nullopt;
}

template <typename DigitOf>
TextNumber readNumber(std::string_view text, std::uint32_t base, DigitOf digitOf) {
    TextNumber result;
    for (char c : text) {
        // A blank seen while the value is still 0 is skipped, so leading blanks and leading zeros
        // pass. "0 5" reads 5, while "12 3" stops at the blank and gives 12 with ok set.
        if (c == ' ') {
            if (result.value == 0)
                continue;
            break;
        }
        auto digit = digitOf(c);
        // A bad character returns before ok is set, so the caller gets the partial value with ok
        // false; "1x" gives 1, not ok.
        if (!digit)
            return result;
        // The value is unsigned, so a number past 32 bits wraps modulo 2^32 instead of failing.
        result.value = result.value * base + *digit;
    }
    result.ok = true;
    return result;
}

} // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

TextNumber HexCStringToDec(std::string_view text) {
    return readNumber(text, 16, hexDigit);
}

TextNumber DecCStringToDec(std::string_view text) {
    return readNumber(text, 10, decDigit);
}

} // namespace tindrel
