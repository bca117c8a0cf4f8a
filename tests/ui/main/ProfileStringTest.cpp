/*
 * Checks WriteProfileString and ReadProfileString, which edit and read INI-style text held in a
 * string. Each table case gives the text before, the section, key and value to write, and the
 * exact text expected after; the result is read back for the same key, and a key named Missing
 * must read as nullopt from the original text.
 */
#include "ui/main/ProfileString.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// New lines take the file's own line ending; only the empty file, which has none, gets CRLF.
TEST(ProfileString, ReplacesOrAddsKeysLeavingOtherLinesAlone) {
    const WriteCase cases[] = {
        {"replace, case-insensitive names, CRLF kept",
         "; head\r\n[Strings]\r\nA = old ; c\r\nB=2\r\n[Next]\r\nA=3\r\n", "strings", "a", "new",
         "; head\r\n[Strings]\r\na=new\r\nB=2\r\n[Next]\r\nA=3\r\n"},
        {"append after the section's last non-blank line", "[S]\nA=1\n\n[T]\nX=1\n", "S", "B", "2",
         "[S]\nA=1\nB=2\n\n[T]\nX=1\n"},
        {"append to the last section without a final newline", "[S]\r\nA=1", "S", "B", "2",
         "[S]\r\nA=1\r\nB=2"},
        {"missing section appended with the file's line ending", "[S]\r\nA=1\r\n", "T", "K", "v",
         "[S]\r\nA=1\r\n[T]\r\nK=v\r\n"},
        {"missing section after a last line without newline", "[S]\nA=1", "T", "K", "v",
         "[S]\nA=1\n[T]\nK=v\n"},
        {"empty file", "", "S", "K", "v", "[S]\r\nK=v\r\n"},
        {"comment lines are not keys", "[S]\n;K=1\n", "S", "K", "2", "[S]\n;K=1\nK=2\n"},
        {"same key in another section untouched", "[A]\nK=1\n[B]\nK=2\n", "B", "K", "3",
         "[A]\nK=1\n[B]\nK=3\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteProfileString(c.before, c.section, c.key, c.value), c.after) << c.name;
        // What was written reads back, whatever the letter case and the blanks around it.
        EXPECT_EQ(ReadProfileString(c.after, c.section, c.key), c.value) << c.name;
        // The original text never holds a key named Missing, so the read must fail in every case.
        EXPECT_EQ(ReadProfileString(c.before, c.section, "Missing"), std::nullopt) << c.name;
    }
    // The value is trimmed at both ends but keeps the text after the semicolon, while the write in
    // the first case replaced "old ; c" whole.
    EXPECT_EQ(ReadProfileString("[S]\r\n  k =  a value ; and more \r\n", "s", "K"),
              "a value ; and more");
}

} // namespace
} // namespace tindrel
