/*
 * Checks that GenerateDescriptors refuses bad inputs without touching its target section, that the
 * frame-descriptor size limit falls between 57 and 58 frame rates, and how the Fixed471 directory
 * form places each table's sets and records their addresses. Failure cases are rows, each pairing
 * an edit with the message it must cause. Each row's edit is applied to a fresh parameter block
 * and sample document, then run against a patterned section that is compared byte for byte
 * afterwards. The Fixed471 tests share a fixture whose setsLength measures one generation in a
 * scratch section, so limits can be placed at exact offsets from the end of the 0x1000-byte area.
 */
#include "DescriptorFixture.h"
#include "timing/SampleDocument.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace f = descriptor_field;

// Fills a format position with `count` resolutions of `rates` frame rates each, naming config 1.
void FillFormat(TimingTableDocument& document, Speed speed, std::size_t count, std::size_t rates) {
    // Only format position 1 of the given speed is changed and the document's other positions stay
    // as built, so a row can push one format past a limit on its own.
    FormatBlock& format = document.format(speed, 1);
    format.videoCount = static_cast<std::uint8_t>(count);
    for (std::size_t m = 1; m <= count; ++m) {
        format.frameRateCount[m - 1] = static_cast<std::uint8_t>(rates);
        for (std::size_t k = 0; k < rates; ++k)
            document.frameRateSlots(speed, 1, m)[k] = {static_cast<std::uint16_t>(0x516 + k), 1};
    }
}

// One failure case: a label for SCOPED_TRACE, an edit to the block or the document, and the
// message the generator must return.
struct FailureRow {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&, TimingTableDocument&)> edit;
    DescriptorMessage message;
};

// Every failure leaves the section as it was: nothing is written past a failure, and nothing of
// a set that failed reaches the section.
TEST(GenerateDescriptorsFailures, LeaveTheSectionUntouched) {
    const std::vector<FailureRow> rows{
        {"three extension units",
         [](auto& block, auto&) { test::SetField(block, f::bActualXUNum, 3); },
         DescriptorMessage::ExtensionUnitCount},
        {"0xFE extension units",
         [](auto& block, auto&) { test::SetField(block, f::bActualXUNum, 0xFE); },
         DescriptorMessage::ExtensionUnitCount},
        {"four formats", [](auto&, auto& d) { d.speed(Speed::Full).formatCount = 4; },
         DescriptorMessage::FormatCount},
        {"position without a type",
         [](auto&, auto& d) {
             d.speed(Speed::High).formatIndexOf = {1, 3, 0};
         },
         DescriptorMessage::FormatWithoutType},
        {"resolution without frame rates",
         [](auto&, auto& d) { d.format(Speed::Full, 1).frameRateCount[0] = 0; },
         DescriptorMessage::ResolutionWithoutFrameRates},
        {"interval 0", [](auto&, auto& d) { d.frameRateSlots(Speed::High, 1, 1)[1].interval = 0; },
         DescriptorMessage::ZeroFrameInterval},
        {"frame rate without config",
         [](auto&, auto& d) { d.frameRateSlots(Speed::High, 2, 1)[0].config = 0; },
         DescriptorMessage::MissingConfig},
        {"still without config",
         [](auto&, auto& d) { d.format(Speed::High, 1).stillConfig[0] = 0; },
         DescriptorMessage::MissingConfig},
        {"58 frame rates", [](auto&, auto& d) { FillFormat(d, Speed::Full, 1, 58); },
         DescriptorMessage::DescriptorTooLong},
        {"sets larger than the section", [](auto&, auto& d) { FillFormat(d, Speed::Full, 20, 50); },
         DescriptorMessage::NotEnoughSpace},
        {"short parameter block", [](auto& block, auto&) { block.resize(0x9B8); },
         DescriptorMessage::ParameterBlockTooShort},
    };
    // Each row starts from a fresh block and document, so edits never accumulate across rows.
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::uint8_t> block = test::DescriptorBlock();
        auto document = test::BuildSampleDocument(TimingBackend::Fixed694);
        row.edit(block, document);
        // The section is filled with i*13 instead of the erased 0xFF; because 13 is odd, each
        // 256-byte run holds every byte value once, so a stray write of any value, even 0xFF,
        // would change some byte.
        std::vector<std::uint8_t> before(0x1000);
        for (std::size_t i = 0; i < before.size(); ++i)
            before[i] = static_cast<std::uint8_t>(i * 13);
        SourceSection section(before);
        const DescriptorResult result = GenerateDescriptors(block, document, section);
        EXPECT_EQ(result.message, row.message);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.length, 0u);
        // Compares all 0x1000 bytes, so a High Speed set written before the Full Speed set failed
        // would also show.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), section.bytes().begin()));
    }
}

// 57 rates is the most one frame descriptor holds: 254 bytes are 26 fixed bytes plus 57 four-byte
// intervals, while 58 would give 258, past the 255 a one-byte length allows, which is the
// DescriptorTooLong row above.
TEST(GenerateDescriptorsFailures, FiftySevenFrameRatesFitOneDescriptor) {
    const std::vector<std::uint8_t> block = test::DescriptorBlock();
    auto document = test::BuildSampleDocument(TimingBackend::Fixed694);
    FillFormat(document, Speed::Full, 1, 57);
    SourceSection section = test::ErasedDescriptorSection();
    ASSERT_TRUE(GenerateDescriptors(block, document, section).ok());
    const test::GeneratedSets sets = test::WalkSets(section);
    EXPECT_TRUE(sets.full.problems.empty());
    // Subtype 5 is FRAME_UNCOMPRESSED, as the walker test's text shows; at(0) throws if no such
    // frame was generated, failing the test.
    const auto frame = sets.full.all(0x24, InterfaceContext::VideoStreaming, 5).at(0);
    EXPECT_EQ(frame->length, 254u);
    EXPECT_EQ(frame->values("dwFrameInterval").size(), 57u);
}

// Each test gets a fresh erased section and a small Fixed471 document, so tables placed by one
// test never meet another's.
class Fixed471Descriptors : public ::testing::Test {
protected:
    std::vector<std::uint8_t> block = test::DescriptorBlock();
    TimingTableDocument document = test::BuildSmallDocument(TimingBackend::Fixed471);
    SourceSection section = test::ErasedDescriptorSection();

    // Generates once into a throwaway section only to learn the combined length of both sets,
    // leaving the fixture's section erased.
    std::size_t setsLength() {
        SourceSection scratch = test::ErasedDescriptorSection();
        return GenerateDescriptors(block, document, scratch).length;
    }
};

// BeginDescriptorDirectory writes the directory header and returns where the first address slot
// and the first set go.
TEST_F(Fixed471Descriptors, SlotsHoldTheAddressesOfEachTable) {
    DescriptorCursor cursor = BeginDescriptorDirectory(section, "471", 2);
    // Slot 4 and offset 8 follow from the header checked below: three characters, the table count
    // 2, then two 2-byte address slots at bytes 4 to 7.
    EXPECT_EQ(cursor.slot, 4u);
    EXPECT_EQ(cursor.offset, 8u);
    const DescriptorResult first = GenerateDescriptors(block, document, section, cursor);
    ASSERT_TRUE(first.ok());
    // Each call fills one slot, so the slot moves by 2 and the offset by the length of both sets
    // it wrote.
    EXPECT_EQ(cursor.slot, 6u);
    EXPECT_EQ(cursor.offset, 8 + first.length);

    // Changing the block between calls gives the two tables different lengths, so each slot is
    // shown to hold its own table's address.
    test::SetField(block, f::bAudioMode, 0); // the second table's sets are shorter
    const DescriptorResult second = GenerateDescriptors(block, document, section, cursor);
    ASSERT_TRUE(second.ok());
    EXPECT_LT(second.length, first.length);
    EXPECT_EQ(cursor.slot, 8u);
    EXPECT_EQ(cursor.offset, 8 + first.length + second.length);

    const auto bytes = section.bytes();
    // Addresses are stored high byte first as section offset plus 0x4800: the first table at
    // offset 8 becomes 0x4808, the second 0x4808 plus the first length.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<std::uint8_t>{'4', '7', '1', 2, 0x48, 0x08,
                                         static_cast<std::uint8_t>((0x4808 + first.length) >> 8),
                                         static_cast<std::uint8_t>(0x4808 + first.length)}));
    for (std::size_t offset : {std::size_t{8}, 8 + first.length}) {
        const test::GeneratedSets sets = test::WalkSets(section, offset);
        EXPECT_TRUE(sets.high.problems.empty());
        EXPECT_TRUE(sets.full.problems.empty());
    }
    // The byte just past the second table stays erased, so nothing is written beyond the returned
    // lengths.
    EXPECT_EQ(bytes[cursor.offset], 0xFF);
}

TEST_F(Fixed471Descriptors, DataMayEndAtTheLastByteOfTheArea) {
    const std::size_t length = setsLength();
    // Places the sets so that their last byte is the area's last byte, starting at 0x1000 -
    // length.
    DescriptorCursor cursor{4, 0x1000 - length};
    const DescriptorResult result = GenerateDescriptors(block, document, section, cursor);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(cursor.offset, 0x1000u);
    // 0x5800 - length equals 0x4800 + (0x1000 - length), the start offset turned into an address
    // as in the directory test.
    const std::size_t address = 0x5800 - length;
    EXPECT_EQ(section.bytes()[4], address >> 8);
    EXPECT_EQ(section.bytes()[5], address & 0xFF);
    // Subtracting 0x4800 turns the stored address back into a section offset, where the walk must
    // find well-formed sets.
    EXPECT_TRUE(test::WalkSets(section, address - 0x4800).full.problems.empty());
}

TEST_F(Fixed471Descriptors, NotEnoughSpaceChangesNothing) {
    const std::size_t length = setsLength();
    // Starts one byte too late, exactly at the end, far past the end, and with a slot index past
    // the area; each must fail before any byte, slot or cursor changes.
    for (DescriptorCursor start :
         {DescriptorCursor{4, 0x1000 - length + 1}, DescriptorCursor{4, 0x1000},
          DescriptorCursor{4, 0x2000}, DescriptorCursor{0xFFF, 8}}) {
        SCOPED_TRACE(start.offset);
        DescriptorCursor cursor = start;
        const DescriptorResult result = GenerateDescriptors(block, document, section, cursor);
        EXPECT_EQ(result.message, DescriptorMessage::NotEnoughSpace);
        EXPECT_EQ(result.text(), "Error: there is not enough SF space for descriptor!");
        EXPECT_EQ(cursor.slot, start.slot);
        EXPECT_EQ(cursor.offset, start.offset);
        const auto bytes = section.bytes();
        // The section starts erased, so every byte still being 0xFF shows that neither the sets
        // nor the slot were written.
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b == 0xFF; }));
    }
}

} // namespace
} // namespace tindrel
