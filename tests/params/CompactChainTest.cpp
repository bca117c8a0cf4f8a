/*
 * Tests the functions that size a compact parameter block. These cover the base part, found by
 * walking its string and AE length bytes, the EEPROM capacity taken from the size byte at 0x14,
 * the family marker and the serial-flash tail. Blocks come from CompactBase, and inBlock pads them
 * to a whole block of 0xFF, so a walk that went past the built bytes would read 0xFF lengths.
 */
#include "params/CompactChain.h"

#include "params/CompactBlock.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using test::CompactBase;
using test::kFirstAe;
using test::kSecondAe;

std::vector<std::uint8_t> inBlock(const std::vector<std::uint8_t>& base) {
    std::vector<std::uint8_t> block(kParameterBlockSize, 0xFF);
    std::copy(base.begin(), base.end(), block.begin());
    return block;
}

TEST(CompactChain, LengthWithAndWithoutAeRecords) {
    struct Case {
        ParameterLayout layout;
        std::uint8_t sizeByte;
        std::size_t expected;
    };
    // Strings of 4, 10, 10 and 10 bytes end at 0x15 + 34; the S3/S4 info adds 7.
    const Case cases[] = {
        {ParameterLayout::CompactAe, 0x00, 64},                    // two placeholder bytes
        {ParameterLayout::CompactAe, kFirstAe, 72},                // 62 + 9 + 1
        {ParameterLayout::CompactAe, kFirstAe | kSecondAe, 92},    // 62 + 9 + 21
        {ParameterLayout::CompactAe, kSecondAe, 64},               // bit 6 alone counts nothing
        {ParameterLayout::CompactVideo, kFirstAe | kSecondAe, 62}, // no AE area at all
        {ParameterLayout::CompactVideo, 0x00, 62},
    };
    for (const auto& c : cases) {
        // Only the CompactAe cases build an AE area; the video layout walks none.
        const bool ae = c.layout == ParameterLayout::CompactAe;
        const auto block = inBlock(CompactBase("694", {4, 10, 10, 10}, c.sizeByte, ae));
        const auto length = CompactBaseLength(block, c.layout);
        ASSERT_TRUE(length);
        EXPECT_EQ(*length, c.expected) << int{c.sizeByte};
    }
}

TEST(CompactChain, ComputeSetsCapacityOnlyForEeprom) {
    const auto block = inBlock(CompactBase("637", {4, 10, 10, 10}, 0x05, false));
    ParameterState state;
    state.EepromCapacity = 77;
    ASSERT_TRUE(ComputeParameterLength(block, ParameterLayout::CompactVideo,
                                       MemoryKind::SerialFlash, state));
    EXPECT_EQ(state.ParameterLength, 62);
    EXPECT_EQ(state.EepromCapacity, 77);
    ASSERT_TRUE(
        ComputeParameterLength(block, ParameterLayout::CompactVideo, MemoryKind::Eeprom, state));
    // Size byte 0x05 keeps 5 in its low five bits, giving 5 × 64 = 320; it is written only when
    // the storage is EEPROM.
    EXPECT_EQ(state.EepromCapacity, 5 * 64);
}

TEST(CompactChain, CapacityTakesTheLowFiveBits) {
    std::vector<std::uint8_t> block(0x20, 0xFF);
    // Capacity is (byte & 0x1F) × 64, so 0x1F gives 31 × 64 = 1984, 0x68 keeps 8 and gives 512,
    // and 0xE0 keeps nothing.
    for (const auto& [byte, capacity] :
         {std::pair{0x00, 0}, {0xE0, 0}, {0x1F, 1984}, {0x68, 8 * 64}, {0x01, 64}}) {
        block[0x14] = static_cast<std::uint8_t>(byte);
        EXPECT_EQ(EepromCapacityOf(block), capacity) << byte;
    }
}

TEST(CompactChain, MarkerBelongsToTheLayout) {
    // Strings of length 2 hold only their length and type bytes, which keeps the base part short.
    const auto ae = inBlock(CompactBase("694", {2, 2, 2, 2}, 0, true));
    const auto video = inBlock(CompactBase("637", {2, 2, 2, 2}, 0, false));
    EXPECT_TRUE(HasFamilyMarker(ae, ParameterLayout::CompactAe));
    EXPECT_FALSE(HasFamilyMarker(ae, ParameterLayout::CompactVideo));
    EXPECT_TRUE(HasFamilyMarker(video, ParameterLayout::CompactVideo));
    // The 637 marker is not accepted for a fixed layout.
    EXPECT_FALSE(HasFamilyMarker(video, ParameterLayout::Fixed3840));
    // A buffer too short to hold the whole marker is refused.
    EXPECT_FALSE(
        HasFamilyMarker(std::vector<std::uint8_t>{0, '6', '9'}, ParameterLayout::CompactAe));
}

TEST(CompactChain, WalkThatLeavesTheDataIsRefused) {
    // An erased block walks 4 × 255 + 7 bytes and then two AE lengths of 255: still inside a
    // whole block, but not inside a short buffer.
    const std::vector<std::uint8_t> erased(kParameterBlockSize, 0xFF);
    const auto length = CompactBaseLength(erased, ParameterLayout::CompactAe);
    ASSERT_TRUE(length);
    EXPECT_EQ(*length, 0x15u + 4 * 255 + 7 + 255 + 255);
    // The 1558-byte walk does not fit in 1000 bytes, and 0x14 bytes end before the size byte at
    // 0x14, so neither gives a length.
    EXPECT_FALSE(CompactBaseLength(std::span(erased).first(1000), ParameterLayout::CompactAe));
    EXPECT_FALSE(CompactBaseLength(std::span(erased).first(0x14), ParameterLayout::CompactAe));
    // A walk that ends exactly at the end of the data is inside it.
    const auto base = CompactBase("637", {4, 10, 10, 10}, 0, false);
    EXPECT_EQ(CompactBaseLength(base, ParameterLayout::CompactVideo), base.size());
}

TEST(CompactChain, TailLengthIsBoundedByTheBlock) {
    std::vector<std::uint8_t> block(kParameterBlockSize, 0x00);
    block[100] = 20;
    // The tail is the record length found at the offset plus 32 driver bytes, with 118 more for
    // the video layout.
    EXPECT_EQ(CompactTailLength(block, 100, ParameterLayout::CompactAe), 20u + 32);
    EXPECT_EQ(CompactTailLength(block, 100, ParameterLayout::CompactVideo), 20u + 32 + 118);
    block[kParameterBlockSize - 60] = 40;
    // 40 + 32 = 72 bytes starting 60 before the end pass the block, and an offset at the block end
    // has no length byte left to read.
    EXPECT_FALSE(CompactTailLength(block, kParameterBlockSize - 60, ParameterLayout::CompactAe));
    EXPECT_FALSE(CompactTailLength(block, kParameterBlockSize, ParameterLayout::CompactAe));
}

} // namespace
} // namespace tindrel
