/*
 * Tests FormatMessage, which fills %s, %d and %x placeholders from the arguments in order and
 * keeps the caption and icon. Also tests Result, which holds either a value or a failure Message,
 * with Result<void> built by Done().
 */
#include "common/Message.h"

#include "common/Result.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

TEST(FormatMessage, PlaceholdersTakeTheArgumentsInOrder) {
    struct Case {
        std::string_view text;
        std::initializer_list<MessageArg> args;
        std::string expected;
    };
    // %x gives lowercase hex with no prefix, and a uint8_t is printed as a number: 0x0F gives "f".
    // A missing argument leaves its placeholder as written, and so does any other letter after
    // '%'.
    const Case cases[] = {
        {"No Device!", {}, "No Device!"},
        {"Can't open file %s!", {"/tmp/a b.bin"}, "Can't open file /tmp/a b.bin!"},
        {"Sector %d Erase OK!", {-3}, "Sector -3 Erase OK!"},
        {"Error! Erase Data[%x]==%x", {0x1A2B, std::uint8_t{0x0F}}, "Error! Erase Data[1a2b]==f"},
        {"%s => Format %d", {"High Speed", std::size_t{2}}, "High Speed => Format 2"},
        {"%x", {0}, "0"},
        // A missing argument leaves its placeholder; a '%' of anything else stays as written.
        {"Config %d => %d", {7}, "Config 7 => %d"},
        {"100% %q", {"unused"}, "100% %q"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMessage(c.text, "", Icon::Warning, c.args).text, c.expected) << c.text;
}

TEST(FormatMessage, KeepsCaptionAndIcon) {
    const Message message = FormatMessage("%s", "SF Type", Icon::Information, {"UNKNOWN"});
    EXPECT_EQ(message, (Message{"UNKNOWN", "SF Type", Icon::Information}));
}

TEST(Result, HoldsTheValueOrTheFailure) {
    const Result<int> value = 5;
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 5);
    // Fail turns a Message into a failed Result of any value type.
    const Result<int> failed = Fail({"Path Error!", "", Icon::Warning});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.message().text, "Path Error!");
    const Result<void> done = Done();
    EXPECT_TRUE(done);
    const Result<void> refused = Fail({"No Memory!", "", Icon::Warning});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.message().icon, Icon::Warning);
}

} // namespace
} // namespace tindrel
