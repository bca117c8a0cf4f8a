/*
 * Tests how ClassifyBackend sorts RomVersion values into backend classes, and the group predicates
 * and tag-prefix test built on the same bytes. The rom helper fills a RomVersion from a
 * five-character tag and three more bytes, and each case compares the class it yields.
 */
#include "device/Backend.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

// Only the first five characters of tag go into bytes 0 to 4, so the caller must pass at least
// five. Bytes 5 to 7 are set directly.
RomVersion rom(const char tag[6], std::uint8_t b5, std::uint8_t b6, std::uint8_t b7) {
    RomVersion v;
    for (int i = 0; i < 5; ++i)
        v.bytes[i] = static_cast<std::uint8_t>(tag[i]);
    v.bytes[5] = b5;
    v.bytes[6] = b6;
    v.bytes[7] = b7;
    return v;
}

struct BackendCase {
    const char* tag;
    std::uint8_t b5, b6, b7;
    BackendClass expected;
};

// The same tag can fall into different classes depending on bytes 5 to 7, and the letter case
// inside the tag changes the result too, for example "694r0" versus "694R0" with byte 5 equal to
// 2.
TEST(Backend, ClassifiesEveryRowOfTheTable) {
    const BackendCase cases[] = {
        {"694r0", 2, 0, 0, BackendClass::CompactAe},
        {"694R0", 3, 0, 0, BackendClass::Fixed2048},
        {"694R0", 1, 0x20, 5, BackendClass::Fixed694},
        {"694R0", 2, 0x20, 0, BackendClass::Fixed2048},
        {"694R0", 0x90, 0, 0, BackendClass::CompactAe},
        {"694R0", 1, 0x20, 4, BackendClass::Fixed2048},
        {"637R0", 1, 0, 0, BackendClass::Fixed2048},
        {"637R0", 2, 0, 0, BackendClass::CompactVideo},
        {"637r0", 7, 0x20, 5, BackendClass::CompactVideo},
        {"583R0", 1, 0x30, 5, BackendClass::Fixed583},
        {"583R0", 1, 0x30, 4, BackendClass::Fixed2048},
        {"471R0", 0, 0, 0, BackendClass::Fixed471},
        {"471RO", 0x90, 0xFF, 0xFF, BackendClass::Fixed471},
        {"745R0", 1, 0x20, 5, BackendClass::Fixed2048},
        {"694S0", 1, 0x20, 5, BackendClass::Fixed2048},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyBackend(rom(c.tag, c.b5, c.b6, c.b7)), c.expected)
            << c.tag << " " << int(c.b5) << " " << int(c.b6) << " " << int(c.b7);
    }
}

TEST(Backend, GroupsAndTagTests) {
    EXPECT_TRUE(IsCompactBackend(rom("637R0", 2, 0, 0)));
    EXPECT_FALSE(IsTimingBackend(rom("637R0", 2, 0, 0)));
    EXPECT_TRUE(IsTimingBackend(rom("471R0", 0, 0, 0)));
    EXPECT_FALSE(IsCompactBackend(rom("471R0", 0, 0, 0)));
    EXPECT_FALSE(IsTimingBackend(rom("745R0", 0, 0, 0)));
    // IsTag matches a prefix and ignores case: "745r9" matches "745R" and "74xR9" matches "74",
    // but "754R9" does not match "74".
    EXPECT_TRUE(IsTag(rom("745r9", 0, 0, 0), "745R"));
    EXPECT_TRUE(IsTag(rom("74xR9", 0, 0, 0), "74"));
    EXPECT_FALSE(IsTag(rom("754R9", 0, 0, 0), "74"));
}

} // namespace
} // namespace tindrel
