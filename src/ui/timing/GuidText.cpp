/*
 * Converts GUIDs between text and bytes. ParseGuidText tries the "0x"-prefixed form and, when that
 * yields nothing, the dashed digit form. Both parsers feed a ByteCollector that succeeds only on
 * exactly 16 bytes. GuidFromBytes packs those bytes into XuGuid fields most significant first, and
 * GuidText prints the fields back in the first form.
 */
#include "ui/timing/GuidText.h"

#include "common/TextNumber.h"

#include <cstdio>

namespace tindrel {
namespace {

// Collects bytes, refusing a seventeenth.
class ByteCollector {
public:
    bool add(int high, int low) {
        if (count_ == bytes_.size())
            return false;
        // The two digit values become one byte, high digit in the upper four bits.
        bytes_[count_++] = static_cast<std::uint8_t>(high << 4 | low);
        return true;
    }
    std::optional<GuidBytes> guid() const {
        // Fewer than 16 bytes gives nothing, so a short GUID fails as surely as a long one.
        return count_ == bytes_.size() ? std::optional(bytes_) : std::nullopt;
    }

private:
    GuidBytes bytes_{};
    std::size_t count_ = 0;
};

bool endsHexRun(char c) {
    return c == ',' || c == ' ' || c == '}';
}

std::optional<GuidBytes> parseHexPrefixed(std::string_view text) {
    ByteCollector bytes;
    // Each search resumes where the previous run stopped, so every "0x" is visited once. For
    // example, "0x28f03370, 0x6311" collects 4 bytes and then 2.
    for (std::size_t at = text.find("0x"); at != std::string_view::npos; at = text.find("0x", at)) {
        at += 2;
        while (at < text.size() && !endsHexRun(text[at])) {
            const int high = HexDigitValue(text[at]);
            // A digit left without a partner before the end fails the pair, so each run needs an
            // even digit count.
            const int low = at + 1 < text.size() ? HexDigitValue(text[at + 1]) : -1;
            if (high < 0 || low < 0 || !bytes.add(high, low))
                return std::nullopt;
            at += 2;
        }
    }
    return bytes.guid();
}

std::optional<GuidBytes> parseDigitRun(std::string_view text) {
    std::size_t at = 0;
    // Skips leading non-digits such as "{" to reach the first hexadecimal digit.
    while (at < text.size() && HexDigitValue(text[at]) < 0)
        ++at;
    ByteCollector bytes;
    while (at < text.size() && text[at] != '}') {
        if (text[at] == '-') {
            ++at;
            continue;
        }
        const int high = HexDigitValue(text[at]);
        const int low = at + 1 < text.size() ? HexDigitValue(text[at + 1]) : -1;
        if (high < 0 || low < 0 || !bytes.add(high, low))
            return std::nullopt;
        at += 2;
    }
    return bytes.guid();
}

} // namespace

std::optional<GuidBytes> ParseGuidText(std::string_view text) {
    if (auto guid = parseHexPrefixed(text))
        return guid;
    return parseDigitRun(text);
}

// The digit widths print each field's bytes most significant first, in the order GuidFromBytes
// expects, so the text parses back to the same fields. The mixed " ," separators still end runs,
// because both blank and comma do.
std::string GuidText(const XuGuid& guid) {
    std::array<char, 128> text{};
    const auto& d = guid.data4;
    std::snprintf(text.data(), text.size(),
                  "0x%08x, 0x%04x, 0x%04x ,0x%02x ,0x%02x ,0x%02x ,0x%02x ,0x%02x ,0x%02x ,0x%02x "
                  ",0x%02x",
                  static_cast<unsigned>(guid.data1), static_cast<unsigned>(guid.data2),
                  static_cast<unsigned>(guid.data3), d[0], d[1], d[2], d[3], d[4], d[5], d[6],
                  d[7]);
    return text.data();
}

XuGuid GuidFromBytes(const GuidBytes& bytes) {
    XuGuid guid;
    // bytes[0] becomes the top byte of data1, matching the text order.
    guid.data1 = static_cast<std::uint32_t>(bytes[0]) << 24 |
                 static_cast<std::uint32_t>(bytes[1]) << 16 |
                 static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    guid.data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
    for (std::size_t i = 0; i < guid.data4.size(); ++i)
        guid.data4[i] = bytes[8 + i];
    return guid;
}

} // namespace tindrel
