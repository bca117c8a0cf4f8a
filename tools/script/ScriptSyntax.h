#pragma once

#include "ScriptLexer.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tindrel {

// Whether the words of a line fit a usage pattern such as "check ID range INT INT". Lower-case
// pattern words must appear bare and as written; ID is a decimal number of at least 0, INT a
// decimal number, ADDR a hexadecimal number (an "0x" prefix allowed), TEXT any word, QTEXT a quoted
// word, REGEX a valid ECMAScript regular expression whose repetition counts, multiplied, stay
// within 10000; a last "BYTES..." takes one or more hexadecimal bytes and a last "TEXTS..." any
// number of words, "ARGS..." at least one.
bool MatchesPattern(std::string_view pattern, const std::vector<Word>& words);

std::optional<int> ParseInt(const Word& word);
std::optional<std::uint32_t> ParseHex(const Word& word);
std::optional<std::vector<std::uint8_t>> ParseHexBytes(const std::vector<Word>& words);

} // namespace tindrel
