#include "ui/params/SignedHex.h"

#include <gtest/gtest.h>
#include <string>

namespace tindrel {
namespace {

// Four hexadecimal digits from 8 up are a negative 16-bit number; everything else reads as
// HexCStringToDec reads it.
TEST(ParseSignedHex16, FourDigitsFromEightUpAreNegative) {
    const struct {
        std::string text;
        int value;
    } cases[] = {
        {"ffff", -1},    {"FFFB", -5},       {"8000", -32768}, {"ffff 12", -1},
        {"7fff", 32767}, {"fff", 4095},      {"0010", 16},     {"1", 1},
        {"", 0},         {"fffff", 0xFFFFF}, {" fff", 4095},   {"ff,f", 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSignedHex16(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
} // namespace tindrel
