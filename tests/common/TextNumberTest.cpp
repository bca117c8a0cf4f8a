/*
 * Tests the hex and decimal text readers, which return a value together with an ok flag. The cases
 * show that leading spaces are skipped, reading stops at a space with ok still true, and any other
 * character stops reading with ok false while keeping the digits read so far.
 */
#include "common/TextNumber.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

struct NumberCase {
    const char* text;
    std::uint32_t value;
    bool ok;
};

TEST(TextNumber, HexReader) {
    // "0x10" stops at 'x' after reading the 0, so the value is 0 and ok is false. An empty string
    // gives 0 with ok true.
    const NumberCase cases[] = {
        {"1ff", 0x1FF, true},  {"1FF", 0x1FF, true}, {"  a", 0xA, true},
        {"12 34", 0x12, true}, {"0x10", 0, false},   {"12g", 0x12, false},
        {"", 0, true},         {"0 5", 5, true},     {"ffffffff", 0xFFFFFFFF, true},
    };
    for (const auto& c : cases) {
        auto n = HexCStringToDec(c.text);
        EXPECT_EQ(n.value, c.value) << c.text;
        EXPECT_EQ(n.ok, c.ok) << c.text;
    }
}

TEST(TextNumber, DecimalReader) {
    const NumberCase cases[] = {
        {"123", 123, true}, {" 7", 7, true}, {"4a", 4, false}, {"10 2", 10, true}, {"-1", 0, false},
    };
    for (const auto& c : cases) {
        auto n = DecCStringToDec(c.text);
        EXPECT_EQ(n.value, c.value) << c.text;
        EXPECT_EQ(n.ok, c.ok) << c.text;
    }
}

} // namespace
} // namespace tindrel
