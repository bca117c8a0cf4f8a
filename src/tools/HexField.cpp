#include "tools/HexField.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tindrel {
namespace {

std::optional<std::uint32_t> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint32_t>(c - 'A' + 10);
    return std::nullopt;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

std::optional<std::uint32_t> ReadHexField(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // The prefix only counts when a digit follows it; otherwise the "0" alone is the number.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexDigit(text[i + 2]))
        i += 2;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const auto digit = hexDigit(text[i]);
        if (!digit)
            break;
        value = std::min(value * 16 + *digit, kMax + 1);
    }
    return static_cast<std::uint32_t>(std::min(value, kMax));
}

std::string HexByteText(std::uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

} // namespace tindrel
