// The tindrel-script reader: the lexer, then each line against usage patterns of every word kind
// the scripts use. The lines of a script the lexer takes, written out again (quoted words with
// their escapes), lex to the same words; a bare word is never empty and holds no blank or quote.
#include "FuzzSupport.h"
#include "ScriptLexer.h"
#include "ScriptSyntax.h"

#include <array>
#include <string_view>

using namespace tindrel;

namespace {

constexpr std::array<std::string_view, 10> kPatterns{
    "sim ARGS...",
    "window QTEXT",
    "select ID INT",
    "check ID range INT INT",
    "check ID items TEXTS...",
    "flash ADDR BYTES...",
    "check ID matches REGEX",
    "expect message TEXT caption TEXT",
    "file TEXT size INT",
    "answer file TEXT",
};

std::string Written(const std::vector<ScriptLine>& lines) {
    std::string text;
    for (const ScriptLine& line : lines) {
        for (const Word& word : line.words) {
            if (!word.quoted) {
                text += word.text;
            } else {
                text += '"';
                for (char c : word.text) {
                    if (c == '\n')
                        text += "\\n";
                    else if (c == '\r')
                        text += "\\r";
                    else if (c == '"' || c == '\\')
                        text += std::string("\\") + c;
                    else
                        text += c;
                }
                text += '"';
            }
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lexed = LexScript(text);
    const auto* lines = std::get_if<std::vector<ScriptLine>>(&lexed);
    if (lines == nullptr)
        return 0;
    int previous = 0;
    for (const ScriptLine& line : *lines) {
        FUZZ_CHECK(line.number > previous && !line.words.empty());
        previous = line.number;
        for (const Word& word : line.words) {
            if (!word.quoted)
                FUZZ_CHECK(!word.text.empty() &&
                           word.text.find_first_of(" \t\r\n\"") == std::string::npos);
            (void)ParseInt(word);
            (void)ParseHex(word);
        }
        for (std::string_view pattern : kPatterns)
            (void)MatchesPattern(pattern, line.words);
        (void)ParseHexBytes(line.words);
    }
    const auto again = LexScript(Written(*lines));
    const auto* relexed = std::get_if<std::vector<ScriptLine>>(&again);
    FUZZ_CHECK(relexed != nullptr && relexed->size() == lines->size());
    for (std::size_t i = 0; i < lines->size(); ++i)
        FUZZ_CHECK((*relexed)[i].words == (*lines)[i].words);
    return 0;
}
