/*
 * Tests the conversion between text and USB string descriptors. A descriptor is a length byte,
 * type 3, then each character as a low byte and a zero byte, capped at 62 bytes. Text is read back
 * only from a descriptor with a valid type, length and header. WriteStringArea places a descriptor
 * in an area, fills the rest with 0xFF, and refuses an area too small for it.
 */
#include "params/UsbString.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

TEST(UsbString, DescriptorOfAText) {
    // Length 2 + 2×2 = 6 for two characters; the empty text still gets the 2-byte header.
    EXPECT_EQ(ToStringDescriptor("AB"), (std::vector<std::uint8_t>{6, 3, 'A', 0, 'B', 0}));
    EXPECT_EQ(ToStringDescriptor(""), (std::vector<std::uint8_t>{2, 3}));
    // 40 characters are cut to 30, since 2 + 30×2 = 62 is the cap.
    const auto longest = ToStringDescriptor(std::string(40, 'x'));
    EXPECT_EQ(longest.size(), 62u);
    EXPECT_EQ(longest[0], 62);
    EXPECT_EQ(StringDescriptorText(longest), std::string(30, 'x'));
}

TEST(UsbString, TextIsTakenOnlyFromAValidDescriptor) {
    struct Case {
        std::vector<std::uint8_t> descriptor;
        std::string text;
    };
    const Case cases[] = {
        {{6, 3, 'H', 0, 'i', 0}, "Hi"},
        {{6, 4, 'H', 0, 'i', 0}, ""},    // not a string descriptor
        {{64, 3, 'H', 0, 'i', 0}, ""},   // length above 62
        {{62, 3, 'H', 0, 'i', 0}, "Hi"}, // 62 is allowed; reading stops at the data's end
        {{5, 3, 'H', 0, 'i', 0}, "Hi"},  // an odd length takes the byte below it
        {{1, 3, 'H', 0}, ""},            // shorter than its own header
        {{3}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringDescriptorText(c.descriptor), c.text) << int{c.descriptor[0]};
}

TEST(UsbString, AreaGetsTheDescriptorThenErasedPairs) {
    std::vector<std::uint8_t> area(0x40, 0x00);
    // "Cam" needs 2 + 3×2 = 8 bytes; every byte after that becomes 0xFF.
    ASSERT_TRUE(WriteStringArea(area, "Cam"));
    EXPECT_EQ(std::vector<std::uint8_t>(area.begin(), area.begin() + 8),
              (std::vector<std::uint8_t>{8, 3, 'C', 0, 'a', 0, 'm', 0}));
    EXPECT_TRUE(std::all_of(area.begin() + 8, area.end(), [](auto b) { return b == 0xFF; }));
    std::vector<std::uint8_t> tiny(4, 0x00);
    // A 4-byte area cannot hold the 8 bytes, so the call fails and the area is left as it was.
    EXPECT_FALSE(WriteStringArea(tiny, "Cam"));
    EXPECT_EQ(tiny, std::vector<std::uint8_t>(4, 0x00));
}

} // namespace
} // namespace tindrel
