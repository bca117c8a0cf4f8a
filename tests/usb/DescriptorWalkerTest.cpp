/*
 * Tests WalkDescriptorSet and DescriptorLine on a High Speed set generated from the sample
 * document. Every single-byte corruption listed must produce a problem naming it. Data without a
 * leading configuration descriptor is refused, and each descriptor prints as one line with all its
 * fields. OffsetOf finds descriptors by type, context and subtype in the set, so each mutation
 * edits a known byte of a known descriptor.
 */
#include "DescriptorFixture.h"
#include "timing/SampleDocument.h"
#include "usb/UsbCodes.h"

#include <functional>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using C = InterfaceContext;

// The High Speed set of the sample document, generated once.
std::vector<std::uint8_t> HighSpeedSet() {
    const auto block = test::DescriptorBlock();
    const auto document = test::BuildSampleDocument(TimingBackend::Fixed694);
    SourceSection section = test::ErasedDescriptorSection();
    EXPECT_TRUE(GenerateDescriptors(block, document, section).ok());
    // The High Speed set starts at offset 0, and its configuration descriptor's wTotalLength,
    // bytes 2 and 3 low byte first, is the set's length, so the copy stops where the Full Speed
    // set begins.
    const std::size_t length = section.bytes()[2] | section.bytes()[3] << 8;
    return {section.bytes().begin(), section.bytes().begin() + static_cast<std::ptrdiff_t>(length)};
}

// The offset of the first descriptor of a kind.
std::size_t OffsetOf(std::span<const std::uint8_t> set, std::uint8_t type, C context,
                     std::uint8_t subtype = 0) {
    // at(0) throws if the set holds no such descriptor, so a mutation aimed at a missing kind
    // fails loudly.
    return WalkDescriptorSet(set).all(type, context, subtype).at(0)->offset;
}

// A named single edit to a good set, and the text that one of the walker's problems must contain.
struct Mutation {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> change;
    const char* problem;
};

// Each fault a generator could make is reported.
TEST(DescriptorWalker, ReportsEveryLengthAndCountThatDoesNotAddUp) {
    const std::vector<std::uint8_t> good = HighSpeedSet();
    // The unmutated set must walk clean, or a mutation's reported problem could come from
    // elsewhere.
    ASSERT_TRUE(WalkDescriptorSet(good).problems.empty());
    const std::vector<Mutation> mutations{
        {"wTotalLength one short", [](auto& s) { s[2] -= 1; }, "leaves the set"},
        {"wTotalLength past the data", [](auto& s) { s[3] += 1; }, "passes the end"},
        {"bLength 0", [](auto& s) { s[9] = 0; }, "with bLength 0"},
        {"bNumInterfaces", [](auto& s) { s[4] = 2; }, "bNumInterfaces 2, interfaces 6"},
        {"video control header total",
         [](auto& s) { s[OffsetOf(s, 0x24, C::VideoControl, usb::kVcHeader) + 5] += 1; },
         "wTotalLength 106"},
        {"input header total",
         [](auto& s) { s[OffsetOf(s, 0x24, C::VideoStreaming, usb::kVsInputHeader) + 4] += 2; },
         "wTotalLength 165"},
        {"audio control header total",
         [](auto& s) { s[OffsetOf(s, 0x24, C::AudioControl, usb::kAcHeader) + 5] = 10; },
         "wTotalLength 10"},
        {"bNumFormats",
         [](auto& s) { s[OffsetOf(s, 0x24, C::VideoStreaming, usb::kVsInputHeader) + 3] = 3; },
         "bNumFormats 3, formats 2"},
        {"bNumFrameDescriptors",
         [](auto& s) { s[OffsetOf(s, 0x24, C::VideoStreaming, usb::kVsFormatMjpeg) + 4] = 2; },
         "bNumFrameDescriptors 2, frames 1"},
        {"frame of the other kind",
         [](auto& s) { s[OffsetOf(s, 0x24, C::VideoStreaming, usb::kVsFrameMjpeg) + 2] = 5; },
         "does not match its format"},
        {"interface twice", [](auto& s) { s[OffsetOf(s, 0x04, C::AudioStreaming) + 2] = 2; },
         "appears twice"},
        {"unknown descriptor", [](auto& s) { s[OffsetOf(s, 0x0B, C::None) + 1] = 0x30; },
         "unknown descriptor type 0x30"},
        {"frame shorter than its intervals",
         [](auto& s) { s[OffsetOf(s, 0x24, C::VideoStreaming, usb::kVsFrameMjpeg) + 25] = 3; },
         "ends inside its fields"},
    };
    // Each mutation works on its own copy of the good set, so edits never combine.
    for (const Mutation& mutation : mutations) {
        SCOPED_TRACE(mutation.name);
        std::vector<std::uint8_t> set = good;
        mutation.change(set);
        const DescriptorSetWalk walk = WalkDescriptorSet(set);
        ASSERT_FALSE(walk.problems.empty());
        bool named = false;
        // The fault only needs to appear in one of the problems, in any position.
        for (const std::string& problem : walk.problems)
            named = named || problem.find(mutation.problem) != std::string::npos;
        EXPECT_TRUE(named) << walk.problems.front();
    }
}

TEST(DescriptorWalker, RefusesDataWithoutAConfiguration) {
    // Empty data, an interface descriptor where the configuration should be, and erased 0xFF bytes
    // all lack a configuration descriptor at offset 0.
    for (const std::vector<std::uint8_t>& data :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{9, 4, 0, 0},
          std::vector<std::uint8_t>(0x20, 0xFF)}) {
        const DescriptorSetWalk walk = WalkDescriptorSet(data);
        EXPECT_TRUE(walk.descriptors.empty());
        // The walk stops at once: exactly that one problem and no descriptors.
        EXPECT_EQ(walk.problems,
                  std::vector<std::string>{"no configuration descriptor at the start"});
    }
}

TEST(DescriptorWalker, OneLinePerDescriptorWithEveryField) {
    const std::vector<std::uint8_t> set = HighSpeedSet();
    const DescriptorSetWalk walk = WalkDescriptorSet(set);
    // wTotalLength must equal the set's size, which HighSpeedSet took from that same field.
    EXPECT_EQ(DescriptorLine(walk.descriptors[0]),
              "Configuration Descriptor: bLength 9, bDescriptorType 0x02, wTotalLength " +
                  std::to_string(set.size()) +
                  ", bNumInterfaces 6, bConfigurationValue 1, iConfiguration 0, bmAttributes "
                  "0x80, bMaxPower 250");
    // The expected numbers agree with each other: 640*480*2 = 614400 bytes per frame, times 8 bits
    // at 30 frames per second (333333 in 100 ns units) gives 147456000, half that at 666666 gives
    // 73728000, and bLength 34 is 26 fixed bytes plus two 4-byte intervals.
    const auto frame = walk.all(0x24, C::VideoStreaming, usb::kVsFrameUncompressed).at(0);
    EXPECT_EQ(DescriptorLine(*frame),
              "VideoStreaming Interface Descriptor (FRAME_UNCOMPRESSED): bLength 34, "
              "bDescriptorType 0x24, bDescriptorSubtype 0x05, bFrameIndex 1, bmCapabilities 0x00, "
              "wWidth 640, wHeight 480, dwMinBitRate 73728000, dwMaxBitRate 147456000, "
              "dwMaxVideoFrameBufferSize 614400, dwDefaultFrameInterval 333333, "
              "bFrameIntervalType 2, dwFrameInterval(0) 333333, dwFrameInterval(1) 666666");
    // Under the 1.0 layout the 12-byte processing unit shows bmPUControls byte 2 as its string
    // index and one byte more.
    const auto unit = walk.all(0x24, C::VideoControl, usb::kVcProcessingUnit).at(0);
    // 0x7f and 0x7e are the first two bmPUControls values DescriptorBlock sets (0x7F - i), and 125
    // is 0x7D, the third.
    EXPECT_EQ(DescriptorLine(*unit),
              "VideoControl Interface Descriptor (PROCESSING_UNIT): bLength 12, bDescriptorType "
              "0x24, bDescriptorSubtype 0x05, bUnitID 3, bSourceID 1, wMaxMultiplier 0, "
              "bControlSize 2, bmControls(0) 0x7f, bmControls(1) 0x7e, iProcessing 125, "
              "extra(0) 0x00");
}

} // namespace
} // namespace tindrel
