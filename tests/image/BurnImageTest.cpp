/*
 * Tests the burn image. Create gives each section in kSectionInfos a buffer of its capacity filled
 * with 0xFF. A failed allocation is reported to the message sink and makes Create return null.
 * SourceSection refuses writes and ranges that would pass its end.
 */
#include "image/BurnImage.h"

#include "support/RecordingSink.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <new>

namespace tindrel {
namespace {

TEST(BurnImage, EverySectionStartsErasedAtItsCapacity) {
    test::RecordingSink sink;
    auto image = BurnImage::Create(sink);
    ASSERT_NE(image, nullptr);
    for (const auto& info : kSectionInfos) {
        const auto bytes = image->section(info.id).bytes();
        EXPECT_EQ(bytes.size(), info.capacity) << info.name;
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b == 0xFF; }))
            << info.name;
    }
    EXPECT_TRUE(image->BurnSensorTable);
    EXPECT_FALSE(image->RomCodeFromFile);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(BurnImage, FailedAllocationReportsOncePerSection) {
    test::RecordingSink sink;
    // Only sections of 0x9000 bytes or more fail, and exactly two such failures are expected, each
    // reported once.
    auto failLarge = [](std::size_t capacity) {
        if (capacity >= 0x9000)
            throw std::bad_alloc();
        return AllocateErased(capacity);
    };
    EXPECT_EQ(BurnImage::Create(sink, failLarge), nullptr);
    // RomCodeSection and AllInOneImage.
    EXPECT_EQ(sink.messages, (std::vector<std::string>(2, "Memory allocate fail!")));
}

TEST(SourceSection, AccessesPastTheEndFailWithoutChange) {
    SourceSection section(AllocateErased(16));
    const std::uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_TRUE(section.write(12, data));
    // Four bytes at 13 in 16 would end at 17. At SIZE_MAX the end would wrap, and that write fails
    // too.
    EXPECT_FALSE(section.write(13, data));
    EXPECT_FALSE(section.write(SIZE_MAX, data));
    EXPECT_EQ(section.bytes()[12], 1);
    EXPECT_EQ(section.bytes()[15], 4);
    EXPECT_EQ(section.range(12, 4).size(), 4u);
    // A range past the end gives an empty span, not a short one.
    EXPECT_TRUE(section.range(13, 4).empty());
    EXPECT_TRUE(section.startsErased(12));
    // startsErased counts the leading bytes: bytes 0 to 11 are still 0xFF, but byte 12 holds the
    // written 1.
    EXPECT_FALSE(section.startsErased(13));
}

} // namespace
} // namespace tindrel
