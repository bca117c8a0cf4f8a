/*
 * Checks a line's words against a usage pattern token by token and parses number words. A number
 * must fill a whole unquoted word. REGEX words are screened for large repetition counts and long
 * back-references before they are compiled. The compiled regex only proves the text valid and is
 * then thrown away.
 */
#include "ScriptSyntax.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <regex>

namespace tindrel {

namespace {

// Splits on single spaces: "check ID range INT INT" gives five tokens.
std::vector<std::string_view> SplitPattern(std::string_view pattern) {
    std::vector<std::string_view> parts;
    while (!pattern.empty()) {
        const auto blank = pattern.find(' ');
        parts.push_back(pattern.substr(0, blank));
        pattern = blank == std::string_view::npos ? std::string_view() : pattern.substr(blank + 1);
    }
    return parts;
}

// Quoted words are never numbers; "12x" fails because from_chars stops before the x. For int a
// leading '-' is accepted, for an unsigned type it is not.
template <typename Number> std::optional<Number> Parse(const Word& word, int base) {
    if (word.quoted || word.text.empty()) {
        return std::nullopt;
    }
    Number value{};
    const char* end = word.text.data() + word.text.size();
    const auto [at, error] = std::from_chars(word.text.data(), end, value, base);
    if (error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

// The repetitions a script's regular expression may ask for, all counts multiplied: the regex
// compiler builds a state per repetition and its count arithmetic overflows on a count of twenty
// digits, so larger counts are refused before it sees them.
constexpr std::uint64_t kRepetitionLimit = 10000;

// Every '{', escaped or not, starts a count: digits build a number, each ',' closes one, and the
// larger number counts. The counts of all braces are multiplied. Example: "a{3}b{2,5}" gives 3 × 5
// = 15.
bool RepetitionsWithinLimit(std::string_view text) {
    std::uint64_t product = 1;
    for (std::size_t at = text.find('{'); at != std::string_view::npos;
         at = text.find('{', at + 1)) {
        std::uint64_t largest = 0;
        std::uint64_t count = 0;
        for (std::size_t i = at + 1; i < text.size(); ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9') {
                count = count * 10 + static_cast<std::uint64_t>(c - '0');
                // Stopping here keeps count at most 10000 before the next digit, so it cannot
                // overflow.
                if (count > kRepetitionLimit)
                    return false;
            } else if (c == ',') {
                largest = std::max(largest, count);
                count = 0;
            } else {
                break;
            }
        }
        // A brace without digits counts as 1 and leaves the product unchanged.
        product *= std::max<std::uint64_t>(std::max(largest, count), 1);
        if (product > kRepetitionLimit)
            return false;
    }
    return true;
}

// A back-reference of more than three digits: the compiler's number arithmetic overflows on a
// long one just as on a repetition count.
bool HasLongBackReference(std::string_view text) {
    // Stepping by two skips the character after each backslash, so the second backslash of "\\"
    // never starts a back-reference. Example: "\1234" has four digits and is refused.
    for (std::size_t at = text.find('\\'); at != std::string_view::npos;
         at = text.find('\\', at + 2)) {
        std::size_t digits = 0;
        while (at + 1 + digits < text.size() && text[at + 1 + digits] >= '0' &&
               text[at + 1 + digits] <= '9')
            ++digits;
        if (digits > 3)
            return true;
    }
    return false;
}

bool IsRegex(const std::string& text) {
    if (!RepetitionsWithinLimit(text) || HasLongBackReference(text))
        return false;
    try {
        std::regex check(text, std::regex::ECMAScript);
        return true;
    } catch (const std::regex_error&) {
        return false;
    }
}

// Any token that is not a kind is a literal and must be bare and equal; ID is a decimal number of
// at least 0.
bool Fits(std::string_view token, const Word& word) {
    if (token == "ID") {
        const auto id = ParseInt(word);
        return id && *id >= 0;
    }
    if (token == "INT") {
        return ParseInt(word).has_value();
    }
    if (token == "ADDR") {
        return ParseHex(word).has_value();
    }
    if (token == "TEXT") {
        return true;
    }
    if (token == "QTEXT") {
        return word.quoted;
    }
    if (token == "REGEX") {
        return IsRegex(word.text);
    }
    return !word.quoted && word.text == token;
}

} // namespace

std::optional<int> ParseInt(const Word& word) {
    return Parse<int>(word, 10);
}

std::optional<std::uint32_t> ParseHex(const Word& word) {
    // "0x" alone leaves an empty word and fails; a quoted word still fails in Parse.
    const bool prefixed = word.text.starts_with("0x") || word.text.starts_with("0X");
    return Parse<std::uint32_t>(prefixed ? Word{word.text.substr(2), word.quoted} : word, 16);
}

std::optional<std::vector<std::uint8_t>> ParseHexBytes(const std::vector<Word>& words) {
    std::vector<std::uint8_t> bytes;
    for (const Word& word : words) {
        const auto value = ParseHex(word);
        // Each word must be one byte: "100" parses but is refused.
        if (!value || *value > 0xFF) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(*value));
    }
    return bytes;
}

bool MatchesPattern(std::string_view pattern, const std::vector<Word>& words) {
    const std::vector<std::string_view> tokens = SplitPattern(pattern);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        const bool last = i + 1 == tokens.size();
        // The rest starts at this token's position, clamped when the line is shorter. Example:
        // "flash 0x10" leaves no bytes for "flash ADDR BYTES..." and fails. TEXTS... accepts no
        // words at all.
        if (last && (token == "TEXTS..." || token == "ARGS..." || token == "BYTES...")) {
            const std::vector<Word> rest(
                words.begin() + static_cast<long>(std::min(i, words.size())), words.end());
            if (token == "BYTES...") {
                return !rest.empty() && ParseHexBytes(rest).has_value();
            }
            return token == "TEXTS..." || !rest.empty();
        }
        if (i >= words.size() || !Fits(token, words[i])) {
            return false;
        }
    }
    // A line with more words than the pattern's tokens does not match.
    return words.size() == tokens.size();
}

} // namespace tindrel
