/*
 * Turns the text of a descriptor dump into bytes with one forward scan, starting at the first
 * "Configuration Descriptor". DescriptorParser::run walks the text one position at a time. It
 * hands qualifying "0x" values to readValue and "guid" words to readGuid; both append to bytes_
 * and return where the scan goes on. A malformed item calls fail, which sets invalid_ and returns
 * npos, so the loop ends at once and run gives nothing.
 */
#include "sources/DescriptorText.h"

#include "common/TextNumber.h"

#include <array>

namespace tindrel {
namespace {

constexpr std::string_view kStart = "Configuration Descriptor";
constexpr std::string_view kGuidWord = "guid";
constexpr std::size_t kGuidLength = 36;
constexpr std::array<std::size_t, 4> kGuidHyphens{8, 13, 18, 23};

std::uint8_t hexByte(std::string_view text, std::size_t at) {
    // Two hex digits, at `at` and `at + 1`, make one byte, with the first as the high nibble. The
    // callers have already checked that both are digits.
    return static_cast<std::uint8_t>(HexDigitValue(text[at]) << 4 | HexDigitValue(text[at + 1]));
}

class DescriptorParser {
public:
    explicit DescriptorParser(std::string_view text) : text_(text) {}

    std::optional<std::vector<std::uint8_t>> run() {
        // Without the start phrase, i is npos, the loop never runs, and an empty byte vector comes
        // back rather than nothing.
        std::size_t i = text_.find(kStart);
        while (i != std::string_view::npos && i < text_.size()) {
            // A "0x" that fails isValueStart is passed over one character at a time, like any
            // other text.
            if (text_.substr(i).starts_with("0x") && isValueStart(i))
                i = readValue(i + 2);
            else if (text_.substr(i).starts_with(kGuidWord))
                i = readGuid(i + kGuidWord.size());
            else
                ++i;
        }
        if (invalid_)
            return std::nullopt;
        return std::move(bytes_);
    }

private:
    static constexpr std::size_t kStop = std::string_view::npos;

    char at(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    bool isValueStart(std::size_t i) const {
        // This rejects "0x" directly after "[", and also "0x" two places after "," or "=", as in
        // ", 0x" or "= 0x".
        if (i >= 1 && text_[i - 1] == '[')
            return false;
        return !(i >= 2 && (text_[i - 2] == ',' || text_[i - 2] == '='));
    }

    bool endsDigits(std::size_t i) const {
        if (i >= text_.size() || text_[i] == '\r')
            return true;
        // Any other blank counts as a digit, so readValue fails the dump on it.
        if (text_[i] != ' ')
            return false;
        const char next = at(i + 1);
        return i + 1 >= text_.size() || next == '\r' || next == '=' || next == ' ' || next == '0' ||
               next == '(';
    }

    // Reads the digits from `from`; gives where the scan goes on.
    std::size_t readValue(std::size_t from) {
        std::size_t end = from;
        // Every character before the stop must be a hex digit; anything else makes the whole dump
        // invalid.
        while (!endsDigits(end)) {
            if (HexDigitValue(text_[end]) < 0)
                return fail();
            ++end;
        }
        // Pairs are taken from the right end, so bytes come least significant first. For example,
        // "0x1234" gives 0x34 then 0x12, and in "0xABC" the leftover leading "A" is dropped. With
        // no digits, no bytes are added.
        for (std::size_t last = end; last >= from + 2; last -= 2)
            bytes_.push_back(hexByte(text_, last - 2));
        return end;
    }

    std::size_t readGuid(std::size_t from) {
        // The braces are searched from just after "guid" to anywhere further on in the text.
        const std::size_t open = text_.find('{', from);
        const std::size_t close = open == kStop ? kStop : text_.find('}', open);
        if (close == kStop)
            return fail();
        const std::string_view guid = text_.substr(open + 1, close - open - 1);
        // Between the braces there must be exactly 36 characters: hyphens at 8, 13, 18 and 23, and
        // hex digits everywhere else.
        if (guid.size() != kGuidLength)
            return fail();
        for (std::size_t k = 0; k < guid.size(); ++k) {
            const bool hyphen = k == kGuidHyphens[0] || k == kGuidHyphens[1] ||
                                k == kGuidHyphens[2] || k == kGuidHyphens[3];
            if (hyphen ? guid[k] != '-' : HexDigitValue(guid[k]) < 0)
                return fail();
        }
        // The first three groups least significant byte first, the last two in text order.
        for (std::size_t k : {6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34})
            bytes_.push_back(hexByte(guid, k));
        // Each GUID adds 16 bytes. The scan goes on after the closing brace, so the GUID's digits
        // are never read as values.
        return close + 1;
    }

    std::size_t fail() {
        invalid_ = true;
        // Returning npos ends run's loop, so the first error stops the scan.
        return kStop;
    }

    std::string_view text_;
    std::vector<std::uint8_t> bytes_;
    bool invalid_ = false;
};

} // namespace

std::optional<std::vector<std::uint8_t>> ParseDescriptorText(std::string_view text) {
    return DescriptorParser(text).run();
}

} // namespace tindrel
