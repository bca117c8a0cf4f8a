/*
 * Checks LexScript, which turns text into numbered lines of words, each marked quoted or not, or
 * into a LexError naming the line. It also checks MatchesPattern, which tests a lexed line against
 * a command pattern. In the patterns, upper-case words such as ID, INT, QTEXT, REGEX, ADDR or a
 * name ending in ... constrain one or more words, while lower-case words must appear literally and
 * unquoted.
 */
#include "ScriptLexer.h"

#include "ScriptSyntax.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

// Expects success. On a LexError the EXPECT fails and std::get throws std::bad_variant_access,
// which fails the calling test.
std::vector<ScriptLine> Lines(std::string_view text) {
    auto lexed = LexScript(text);
    EXPECT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(lexed)) << text;
    return std::get<std::vector<ScriptLine>>(lexed);
}

TEST(ScriptLexerTest, SplitsWordsAndSkipsCommentsAndBlankLines) {
    // Line numbers count every source line, including the comment and blank lines that are
    // dropped, which is why the first kept line is 3. CRLF endings, tabs and runs of spaces all
    // separate words.
    const auto lines = Lines("# heading\n\n  click 1032\r\n\ttype 1166  \"a b\"\n# end");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].words, (std::vector<Word>{{"click", false}, {"1032", false}}));
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[1].words[2], (Word{"a b", true}));
}

// The four escapes are \n, \r, \" and \\. A backslash before any other character stays as written,
// as in "\target". A backslash before the last quote escapes it and leaves the text unterminated,
// and # inside quotes is plain text.
TEST(ScriptLexerTest, QuotedTextsKnowFourEscapes) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {R"("a\nb")", "a\nb"},
        {R"("\r\n")", "\r\n"},
        {R"("say \"hi\"")", "say \"hi\""},
        {R"("c:\\x")", "c:\\x"},
        {R"("\target\SOURCE")", "\\target\\SOURCE"},
        {R"("end\")", nullptr},
        {R"("")", ""},
        {R"("# not a comment")", "# not a comment"},
    };
    for (const auto& [source, expected] : cases) {
        auto lexed = LexScript(std::string("expect message ") + source);
        if (expected == nullptr) {
            EXPECT_TRUE(std::holds_alternative<LexError>(lexed)) << source;
            continue;
        }
        const auto lines = std::get<std::vector<ScriptLine>>(lexed);
        ASSERT_EQ(lines.size(), 1u) << source;
        EXPECT_EQ(lines[0].words.back(), (Word{expected, true})) << source;
    }
}

TEST(ScriptLexerTest, MalformedQuotingNamesTheLine) {
    for (const char* text : {"ok\nclick \"1", "ok\nclick \"a\"b", "ok\nclick a\"b\""}) {
        auto lexed = LexScript(text);
        ASSERT_TRUE(std::holds_alternative<LexError>(lexed)) << text;
        EXPECT_EQ(std::get<LexError>(lexed).line, 2) << text;
    }
}

TEST(ScriptSyntaxTest, PatternsCheckEveryWord) {
    struct Case {
        const char* pattern;
        const char* line;
        bool matches;
    };
    // ID takes a non-negative bare number, while INT also takes -1. QTEXT needs quotes, and extra
    // words fail a match. ARGS... needs at least one word, but TEXTS... accepts none. ADDR and
    // BYTES take hex such as 0x9000 and 7A; 90g0 and 100 are rejected, and BYTES... needs at least
    // one byte.
    const std::vector<Case> cases{
        {"click ID", "click 1032", true},
        {"click ID", "click -4", false},
        {"click ID", "click \"1032\"", false},
        {"click ID", "click 1032 1", false},
        {"select ID INT", "select 1136 -1", true},
        {"select ID QTEXT", "select 1136 SST", false},
        {"select ID QTEXT", "select 1136 \"SST\"", true},
        {"window main", "window \"main\"", false},
        {"check ID range INT INT", "check 1026 range 0 100", true},
        {"check ID matches REGEX", "check 1025 matches \"SUCCESS [0-9]+\"", true},
        {"check ID matches REGEX", "check 1025 matches \"(\"", false},
        // repetition counts the regex compiler would overflow on, or build too many states for
        {"check ID matches REGEX", "check 1024 matches \"[0-9]{7777777777777777777}\"", false},
        {"check ID matches REGEX", "check 1024 matches \"a{2,99999}\"", false},
        {"check ID matches REGEX", "check 1024 matches \"((a{100}){100}){2}\"", false},
        {"check ID matches REGEX", "check 1024 matches \"(a)\\77777777777777777777\"", false},
        {"check ID matches REGEX", "check 1024 matches \"[0-9]{8}-[0-9]{6}\\.bin\"", true},
        {"check ID items TEXTS...", "check 1136 items", true},
        {"check ID items TEXTS...", "check 1136 items \"Auto\" SST", true},
        {"sim ARGS...", "sim", false},
        {"sim ARGS...", "sim create cam1", true},
        {"flash ADDR BYTES...", "flash 0x9000 ff 0 7A", true},
        {"flash ADDR BYTES...", "flash 9000", false},
        {"flash ADDR BYTES...", "flash 9000 100", false},
        {"flash ADDR BYTES...", "flash 90g0 01", false},
        {"file TEXT size INT", "file \"a.bin\" size 16", true},
    };
    for (const Case& test : cases) {
        const auto lines = Lines(test.line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(MatchesPattern(test.pattern, lines[0].words), test.matches)
            << test.pattern << " / " << test.line;
    }
}

} // namespace
} // namespace tindrel
