/*
 * Checks ReadHexField and HexByteText. ReadHexField skips leading blanks and an optional 0x, then
 * reads hex digits up to the first other character.
 */
#include "tools/HexField.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

TEST(HexFieldTest, ReadsHexDigitsUpToTheFirstOtherCharacter) {
    // Only empty text gives no value, and text with no digits gives 0. Too many significant digits
    // saturate at 0xFFFFFFFF, while leading zeros do not count toward that.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"", std::nullopt},  {"   ", 0},
        {"zz", 0},           {"0x", 0},
        {"0xg", 0},          {"0x1f", 0x1F},
        {"0X10", 0x10},      {" \t1ff", 0x1FF},
        {"FfG", 0xFF},       {"ab cd", 0xAB},
        {"-5", 0},           {"ffffffff", 0xFFFFFFFF},
        {"000000000001", 1}, {"123456789", 0xFFFFFFFF},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadHexField(text), value) << '"' << text << '"';
}

TEST(HexFieldTest, BytesShowInLowerCaseWithoutLeadingZeros) {
    EXPECT_EQ(HexByteText(0), "0");
    EXPECT_EQ(HexByteText(0x0A), "a");
    EXPECT_EQ(HexByteText(0xFF), "ff");
}

} // namespace
} // namespace tindrel
