/*
 * Compiles sensor table text into bytes. BlankSensorText first blanks comments and blocks; the
 * count after the defect marker must then be matched by enough lines of four "0xff" tokens; last,
 * the bytes of the "0x" tokens are written over a buffer filled with 0xFF. CompileIspIqText runs
 * the same compile on the text from the ISP IQ marker onward. Hex digits are looked up in a
 * 256-entry table built at compile time.
 */
#include "sources/SensorText.h"

#include "sources/SensorBlanking.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tindrel {
namespace {

constexpr std::string_view kTokenStart = "0x";
// DefectTableCount stops growing here; far more than a defect section can hold.
constexpr int kDefectCountLimit = 0x10000;
// Four "0xff" tokens on one line close a defect table, as four 0xFF bytes end a compiled table.
constexpr std::size_t kTerminatorTokens = 4;

// Holds -1 for any byte that is not a hex digit and 0..15 for 0-9, a-f and A-F; hexValue indexes
// it by unsigned char, so every char value is in range.
constexpr std::array<std::int8_t, 256> kHexValue = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) {
        table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
        table[static_cast<std::size_t>(c - 'a' + 'A')] = static_cast<std::int8_t>(c - 'a' + 10);
    }
    return table;
}();

int hexValue(char c) {
    return kHexValue[static_cast<unsigned char>(c)];
}

bool isHex(char c) {
    return hexValue(c) >= 0;
}

// The pieces between one "0x" and the next (the last one ends with the text): each gives a byte
// per leading pair of hex digits, and a piece of one hex digit alone gives that digit's byte.
std::size_t readTokens(std::string_view text, std::span<std::uint8_t> out) {
    std::size_t count = 0;
    std::size_t token = text.find(kTokenStart);
    while (token != std::string_view::npos) {
        const std::size_t start = token + kTokenStart.size();
        const std::size_t next = text.find(kTokenStart, start);
        const std::size_t end = next == std::string_view::npos ? text.size() : next;
        // A lone digit counts only if the piece is exactly one character: "0xA" at the text's end
        // or right before the next "0x" gives 0x0A, but "0xA," gives nothing.
        if (end - start == 1) {
            if (isHex(text[start]) && count < out.size())
                out[count++] = static_cast<std::uint8_t>(hexValue(text[start]));
        } else {
            for (std::size_t k = start;
                 k + 1 < end && isHex(text[k]) && isHex(text[k + 1]) && count < out.size(); k += 2)
                out[count++] =
                    static_cast<std::uint8_t>(hexValue(text[k]) << 4 | hexValue(text[k + 1]));
        }
        token = next;
    }
    return count;
}

// The hexadecimal number behind the next "x", plus 1.
int defectTableCount(std::string_view text, std::size_t from) {
    // For example, "x3" gives 4 and "x1F" gives 32. With no "x" the count is 1, and an "x" without
    // digits also gives 1; each step is capped at kDefectCountLimit.
    std::size_t i = text.find('x', from);
    if (i == std::string_view::npos)
        return 1;
    int value = 0;
    for (++i; i < text.size() && isHex(text[i]); ++i)
        value = std::min(value * 16 + hexValue(text[i]), kDefectCountLimit);
    return value + 1;
}

bool isFfToken(std::string_view text, std::size_t i) {
    const auto f = [&](std::size_t k) { return k < text.size() && (text[k] | 0x20) == 'f'; };
    // i points at the '0' of "0x". Positions i+2 and i+3 must be f or F (OR with 0x20 folds the
    // case), and a following hex digit rules the token out, so "0xfff" does not count.
    return f(i + 2) && f(i + 3) && (i + 4 >= text.size() || !isHex(text[i + 4]));
}

// True when at least `needed` lines from `from` on hold four or more "0xff" tokens.
bool hasDefectLines(std::string_view text, std::size_t from, int needed) {
    int lines = 0;
    std::size_t tokens = 0;
    for (std::size_t i = from; i < text.size() && lines < needed; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            tokens = 0;
        } else if (c == '0' && i + 1 < text.size() && text[i + 1] == 'x' && isFfToken(text, i)) {
            if (++tokens == kTerminatorTokens)
                ++lines;
        }
    }
    return lines >= needed;
}

std::size_t findIgnoringCase(std::span<const std::uint8_t> text, std::string_view word) {
    // Folds only ASCII letters; other bytes must match exactly.
    const auto lower = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    };
    const auto it = std::search(
        text.begin(), text.end(), word.begin(), word.end(),
        [&](std::uint8_t a, char b) { return lower(a) == lower(static_cast<unsigned char>(b)); });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

} // namespace

SensorTextCompile CompileSensorText(std::span<std::uint8_t> buffer) {
    SensorTextCompile result;
    // Blanking works on a copy, so the buffer is left unchanged whenever the compile fails.
    std::string text(buffer.begin(), buffer.end());
    const SensorBlanking blanking = BlankSensorText(text);
    if (!blanking.status) {
        result.status = blanking.status;
        return result;
    }
    if (blanking.defectMarkerEnd) {
        result.defectTableCount = defectTableCount(text, *blanking.defectMarkerEnd);
        if (!hasDefectLines(text, *blanking.defectMarkerEnd, result.defectTableCount)) {
            result.status = SourceMessage::FileFormatError;
            // The count goes back to 0 so that a failed compile reports no defect tables.
            result.defectTableCount = 0;
            return result;
        }
    }
    // Every byte past the tokens' bytes stays 0xFF, the erased value the section layout expects.
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0xFF});
    result.byteCount = readTokens(text, buffer);
    return result;
}

SourceStatus CompileIspIqText(std::span<const std::uint8_t> text, std::span<std::uint8_t> ispIq) {
    const std::size_t marker = findIgnoringCase(text, kIspIqMarker);
    // No marker is not an error: the IQ section keeps its content.
    if (marker == std::string_view::npos)
        return {};
    std::vector<std::uint8_t> part(text.begin() + static_cast<std::ptrdiff_t>(marker), text.end());
    const SensorTextCompile compiled = CompileSensorText(part);
    if (!compiled.status)
        return compiled.status;
    std::fill(ispIq.begin(), ispIq.end(), std::uint8_t{0xFF});
    // The whole compiled part, including its 0xFF padding, is copied and cut to the IQ section's
    // size.
    std::copy_n(part.begin(), std::min(part.size(), ispIq.size()), ispIq.begin());
    return {};
}

} // namespace tindrel
