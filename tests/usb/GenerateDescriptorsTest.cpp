/*
 * Checks the descriptor generator against the fixture's descriptor block and the sample timing
 * document. A test may first edit block fields with SetField or change the document. It then calls
 * generate, which writes both speed sets into the erased section and walks them back into decoded
 * descriptors. Assertions find descriptors by type, interface context and subtype, and compare
 * decoded field values, lengths or raw section bytes. Each test gets a fresh fixture. Inside a
 * loop, however, block edits persist from one row to the next.
 */
#include "DescriptorFixture.h"
#include "timing/SampleDocument.h"
#include "usb/DescriptorTemplates.h"
#include "usb/UsbCodes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace tindrel {
namespace {

namespace f = descriptor_field;
using test::SetField;
using C = InterfaceContext;

class GenerateDescriptorsTest : public ::testing::Test {
protected:
    // Block the generator reads. SetField edits here change the generated output on the next
    // generate call.
    std::vector<std::uint8_t> block = test::DescriptorBlock();
    // High Speed: YUY2 (640x480 at 30 and 15 fps, 320x240, one 1280x960 still) and MJPG;
    // Full Speed: YUY2 320x240.
    TimingTableDocument document = test::BuildSampleDocument(TimingBackend::Fixed694);
    // Erased section the sets are written into. Bytes beyond both sets must stay 0xFF.
    SourceSection section = test::ErasedDescriptorSection();

    // Can be called more than once per test; each call rewrites section from the current block and
    // document.
    test::GeneratedSets generate() { return test::GenerateAndWalk(block, document, section); }

    // Finds a descriptor expected exactly once. Any other count is recorded as a failure, and
    // at(0) throws when none exists, so the test stops instead of reading a missing element.
    static const DecodedDescriptor& only(const DescriptorSetWalk& walk, std::uint8_t type,
                                         C context, std::uint8_t subtype = 0) {
        const auto found = walk.all(type, context, subtype);
        EXPECT_EQ(found.size(), 1u);
        return *found.at(0);
    }
};

// Every descriptor of the High Speed set, in order: type, context and subtype.
TEST_F(GenerateDescriptorsTest, WritesEveryDescriptorInOrder) {
    using T = std::tuple<std::uint8_t, C, std::uint8_t>;
    // Video function first: configuration, association, control interface with header, output
    // terminal, two units, camera terminal, processing unit and endpoints. Then streaming
    // alternate 0 with its formats, frames, still and color format.
    std::vector<T> expected{
        {usb::kConfiguration, C::None, 0},
        {usb::kInterfaceAssociation, C::None, 0},
        {usb::kInterface, C::VideoControl, 0},
        {usb::kClassInterface, C::VideoControl, usb::kVcHeader},
        {usb::kClassInterface, C::VideoControl, usb::kVcOutputTerminal},
        {usb::kClassInterface, C::VideoControl, usb::kVcExtensionUnit},
        {usb::kClassInterface, C::VideoControl, usb::kVcExtensionUnit},
        {usb::kClassInterface, C::VideoControl, usb::kVcInputTerminal},
        {usb::kClassInterface, C::VideoControl, usb::kVcProcessingUnit},
        {usb::kEndpoint, C::VideoControl, 0},
        {usb::kClassEndpoint, C::VideoControl, usb::kVcEndpointInterrupt},
        {usb::kInterface, C::VideoStreaming, 0},
        {usb::kClassInterface, C::VideoStreaming, usb::kVsInputHeader},
        {usb::kClassInterface, C::VideoStreaming, usb::kVsFormatUncompressed},
        {usb::kClassInterface, C::VideoStreaming, usb::kVsFrameUncompressed},
        {usb::kClassInterface, C::VideoStreaming, usb::kVsFrameUncompressed},
        {usb::kClassInterface, C::VideoStreaming, usb::kVsStillImageFrame},
        {usb::kClassInterface, C::VideoStreaming, usb::kVsFormatMjpeg},
        {usb::kClassInterface, C::VideoStreaming, usb::kVsFrameMjpeg},
        {usb::kClassInterface, C::VideoStreaming, usb::kVsColorFormat},
    };
    // Six streaming alternates follow, each an interface descriptor and one endpoint.
    for (int alternate = 1; alternate <= 6; ++alternate) {
        expected.emplace_back(usb::kInterface, C::VideoStreaming, 0);
        expected.emplace_back(usb::kEndpoint, C::VideoStreaming, 0);
    }
    // The audio association is expected in the VideoStreaming context, the one in force after the
    // last streaming alternate.
    expected.insert(expected.end(), {
                                        {usb::kInterfaceAssociation, C::VideoStreaming, 0},
                                        {usb::kInterface, C::AudioControl, 0},
                                        {usb::kClassInterface, C::AudioControl, usb::kAcHeader},
                                    });
    // Two audio control chains, each an input terminal, a feature unit and an output terminal.
    for (int chain = 0; chain < 2; ++chain)
        expected.insert(expected.end(),
                        {{usb::kClassInterface, C::AudioControl, usb::kAcInputTerminal},
                         {usb::kClassInterface, C::AudioControl, usb::kAcFeatureUnit},
                         {usb::kClassInterface, C::AudioControl, usb::kAcOutputTerminal}});
    // Each of the two audio streaming interfaces appears as two interface descriptors, then
    // general, format, endpoint and class endpoint.
    for (int stream = 0; stream < 2; ++stream)
        expected.insert(expected.end(),
                        {{usb::kInterface, C::AudioStreaming, 0},
                         {usb::kInterface, C::AudioStreaming, 0},
                         {usb::kClassInterface, C::AudioStreaming, usb::kAsGeneral},
                         {usb::kClassInterface, C::AudioStreaming, usb::kAsFormatType},
                         {usb::kEndpoint, C::AudioStreaming, 0},
                         {usb::kClassEndpoint, C::AudioStreaming, usb::kAsEndpointGeneral}});
    // HID comes last: interface, HID descriptor, endpoint.
    expected.insert(
        expected.end(),
        {{usb::kInterface, C::Other, 0}, {usb::kHid, C::Other, 0}, {usb::kEndpoint, C::Other, 0}});

    const test::GeneratedSets sets = generate();
    std::vector<T> actual;
    for (const DecodedDescriptor& d : sets.high.descriptors)
        actual.emplace_back(d.type, d.context, d.subtype);
    EXPECT_EQ(actual, expected);
}

// wTotalLength of each speed, counted descriptor by descriptor: configuration 9; video control
// 134 (association 8, interface 9, header 13, output terminal 9, units 26 and 27, camera
// terminal 18, processing unit 12, endpoints 7 and 5); audio control 8 + 9 + 78; HID 25.
TEST_F(GenerateDescriptorsTest, TotalLengthAtEachSpeed) {
    // Sums to 662 at High Speed and 558 at Full Speed. The 268 is 9 + 163 + 96 and the 182 is 9 +
    // 77 + 96; audio control is 95 bytes.
    const test::GeneratedSets sets = generate();
    // Streaming 9 + 163 + 6 x 16; microphone 70 (29-byte format); speaker 61.
    EXPECT_EQ(sets.high.length, 9u + 134 + 268 + 95 + 70 + 61 + 25);
    // Streaming 9 + 77 + 96; microphone 52 (11-byte format).
    EXPECT_EQ(sets.full.length, 9u + 134 + 182 + 95 + 52 + 61 + 25);
    // The configuration's wTotalLength must equal the length the walk measured.
    EXPECT_EQ(sets.high.descriptors.front().value("wTotalLength"), sets.high.length);
    // 105 is 13 + 9 + 26 + 27 + 18 + 12: the header, terminals and units only, with association,
    // interface and endpoints left out.
    EXPECT_EQ(only(sets.high, usb::kClassInterface, C::VideoControl, usb::kVcHeader)
                  .value("wTotalLength"),
              105u);
    EXPECT_EQ(only(sets.high, usb::kClassInterface, C::VideoStreaming, usb::kVsInputHeader)
                  .value("wTotalLength"),
              163u);
    EXPECT_EQ(only(sets.full, usb::kClassInterface, C::VideoStreaming, usb::kVsInputHeader)
                  .value("wTotalLength"),
              77u);
    // Nothing may be written past the two sets, so the remainder must still read as erased flash.
    const auto rest = section.bytes().subspan(sets.high.length + sets.full.length);
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](auto b) { return b == 0xFF; }));
}

TEST_F(GenerateDescriptorsTest, FrameRatesOfThirtyAndFifteenFramesPerSecond) {
    const test::GeneratedSets sets = generate();
    const auto frames =
        sets.high.all(usb::kClassInterface, C::VideoStreaming, usb::kVsFrameUncompressed);
    ASSERT_EQ(frames.size(), 2u);
    const DecodedDescriptor& frame = *frames[0];
    // 34 bytes is 26 fixed bytes plus two 4-byte discrete intervals.
    EXPECT_EQ(frame.length, 34u);
    EXPECT_EQ(frame.value("wWidth"), 640u);
    EXPECT_EQ(frame.value("wHeight"), 480u);
    // 640 x 480 x 2 bytes = 614400. Times 8 bits, that is 147456000 at 30 fps and 73728000 at 15
    // fps. Intervals are in 100 ns units, so 333333 is 30 fps.
    EXPECT_EQ(frame.value("dwMaxVideoFrameBufferSize"), 614400u);
    EXPECT_EQ(frame.value("dwMaxBitRate"), 147'456'000u);
    EXPECT_EQ(frame.value("dwMinBitRate"), 73'728'000u);
    EXPECT_EQ(frame.value("dwDefaultFrameInterval"), 333'333u);
    EXPECT_EQ(frame.values("dwFrameInterval"), (std::vector<std::uint32_t>{333'333, 666'666}));
    EXPECT_EQ(frames[1]->value("bFrameIndex"), 2u);
    EXPECT_EQ(frames[1]->value("wWidth"), 320u);
    // Full Speed takes frameSizeFs: 0x01020304 bytes at 15 fps.
    const DecodedDescriptor& full =
        only(sets.full, usb::kClassInterface, C::VideoStreaming, usb::kVsFrameUncompressed);
    EXPECT_EQ(full.value("dwMaxVideoFrameBufferSize"), 0x01020304u);
    // 15 fps x bytes x 8 bits, which still fits in 32 bits for this size.
    EXPECT_EQ(full.value("dwMaxBitRate"), 15u * 0x01020304u * 8);
}

TEST_F(GenerateDescriptorsTest, BitRatesBeyond32BitsKeepTheLargestValue) {
    // 0xFFFFFFFF x 8 x 30 exceeds 32 bits, so the bit rate must clamp to the largest value rather
    // than wrap.
    document.config(1).frameSizeHs = 0xFFFFFFFF;
    const test::GeneratedSets sets = generate();
    const auto frame =
        sets.high.all(usb::kClassInterface, C::VideoStreaming, usb::kVsFrameUncompressed)[0];
    EXPECT_EQ(frame->value("dwMaxBitRate"), 0xFFFFFFFFu);
    EXPECT_EQ(frame->value("dwMaxVideoFrameBufferSize"), 0xFFFFFFFFu);
}

TEST_F(GenerateDescriptorsTest, FormatsTakeTheirTypeAndDefaultFrame) {
    // Each format's default frame index comes from its own block field, and each test value
    // differs so a mix-up shows.
    SetField(block, f::bYUY2DefIdx, 2);
    SetField(block, f::bMJPGDefIdx, 3);
    SetField(block, f::bU1YUY2DefIdx, 4);
    document.speed(Speed::High).formatIndexOf = {0, 2, 1}; // RAW first, then MJPG
    const test::GeneratedSets sets = generate();
    const DecodedDescriptor& raw =
        only(sets.high, usb::kClassInterface, C::VideoStreaming, usb::kVsFormatUncompressed);
    EXPECT_EQ(raw.value("bFormatIndex"), 1u);
    // The default frame index is 2, as set in bYUY2DefIdx.
    EXPECT_EQ(raw.value("bDefaultFrameIndex"), 2u);
    EXPECT_EQ(raw.value("bBitsPerPixel"), 16u);
    EXPECT_EQ(raw.fields[5].text, "{959f33ac-1dbe-4849-8fb8-583f781a30a8}");
    const DecodedDescriptor& mjpg =
        only(sets.high, usb::kClassInterface, C::VideoStreaming, usb::kVsFormatMjpeg);
    EXPECT_EQ(mjpg.value("bFormatIndex"), 2u);
    EXPECT_EQ(mjpg.value("bDefaultFrameIndex"), 3u);
    const DecodedDescriptor& yuy2 =
        only(sets.full, usb::kClassInterface, C::VideoStreaming, usb::kVsFormatUncompressed);
    // The Full Speed uncompressed format carries a different GUID from the High Speed one, and its
    // default index comes from bU1YUY2DefIdx.
    EXPECT_EQ(yuy2.fields[5].text, "{32595559-0000-0010-8000-00aa00389b71}");
    EXPECT_EQ(yuy2.value("bDefaultFrameIndex"), 4u);
}

TEST_F(GenerateDescriptorsTest, StillMethodNeedsStillResolutions) {
    // With this bKeyUsage the header reports still method 2 with trigger support and usage both 1.
    SetField(block, f::bKeyUsage, 0x0C);
    const test::GeneratedSets sets = generate();
    const DecodedDescriptor& high =
        only(sets.high, usb::kClassInterface, C::VideoStreaming, usb::kVsInputHeader);
    EXPECT_EQ(high.value("bStillCaptureMethod"), 2u);
    EXPECT_EQ(high.value("bTriggerSupport"), 1u);
    EXPECT_EQ(high.value("bTriggerUsage"), 1u);
    const DecodedDescriptor& still =
        only(sets.high, usb::kClassInterface, C::VideoStreaming, usb::kVsStillImageFrame);
    EXPECT_EQ(still.values("wWidth"), std::vector<std::uint32_t>{1280});
    EXPECT_EQ(still.values("wHeight"), std::vector<std::uint32_t>{960});
    // Full Speed has no still resolution: method 0 and no still descriptor.
    EXPECT_EQ(only(sets.full, usb::kClassInterface, C::VideoStreaming, usb::kVsInputHeader)
                  .value("bStillCaptureMethod"),
              0u);
    EXPECT_TRUE(
        sets.full.all(usb::kClassInterface, C::VideoStreaming, usb::kVsStillImageFrame).empty());
}

TEST_F(GenerateDescriptorsTest, StillMethodOtherThanTwoWritesNoStills) {
    // This bVideoMode gives still method 1. Still frame descriptors are written only for method 2.
    SetField(block, f::bVideoMode, 0x04);
    const test::GeneratedSets sets = generate();
    EXPECT_EQ(only(sets.high, usb::kClassInterface, C::VideoStreaming, usb::kVsInputHeader)
                  .value("bStillCaptureMethod"),
              1u);
    EXPECT_TRUE(
        sets.high.all(usb::kClassInterface, C::VideoStreaming, usb::kVsStillImageFrame).empty());
}

TEST_F(GenerateDescriptorsTest, StringIndexesFollowTheDisableBits) {
    struct Row {
        std::uint8_t stringDisable;
        std::uint32_t video;
        std::uint32_t audio;
        std::uint32_t hid;
    };
    // Per these rows, 0x10 clears the video and audio string indexes and 0x20 clears the HID one;
    // 0x30 clears all three.
    for (const Row& row :
         {Row{0x00, 5, 4, 0x11}, Row{0x10, 0, 0, 0x11}, Row{0x20, 5, 4, 0}, Row{0x30, 0, 0, 0}}) {
        SCOPED_TRACE(row.stringDisable);
        SetField(block, f::bStringDisable, row.stringDisable);
        const test::GeneratedSets sets = generate();
        // Both associations are found with the None context.
        const auto associations = sets.high.all(usb::kInterfaceAssociation, C::None);
        ASSERT_EQ(associations.size(), 2u);
        EXPECT_EQ(associations[0]->value("iFunction"), row.video);
        EXPECT_EQ(associations[1]->value("iFunction"), row.audio);
        const auto interfaces = sets.high.all(usb::kInterface, C::None);
        EXPECT_EQ(interfaces[0]->value("iInterface"), row.video); // video control
        EXPECT_EQ(interfaces[1]->value("iInterface"), row.video); // streaming alternate 0
        // Streaming alternate 1 carries no string index whatever the disable bits say.
        EXPECT_EQ(interfaces[2]->value("iInterface"), 0u);        // streaming alternate 1
        EXPECT_EQ(only(sets.high, usb::kInterface, C::AudioControl).value("iInterface"), row.audio);
        EXPECT_EQ(only(sets.high, usb::kInterface, C::Other).value("iInterface"), row.hid);
    }
}

TEST_F(GenerateDescriptorsTest, ConfigurationAttributesAndPower) {
    // bUSBCtrl 0x01 gives plain 0x80, while 0x02 or 0x03 adds 0x20, the USB remote wakeup bit.
    // bMaxPower 0xFA is 250 units of 2 mA.
    for (const auto& [usbCtrl, attributes] :
         {std::pair<std::uint8_t, std::uint32_t>{0x01, 0x80}, {0x03, 0xA0}, {0x02, 0xA0}}) {
        SetField(block, f::bUSBCtrl, usbCtrl);
        const test::GeneratedSets sets = generate();
        EXPECT_EQ(sets.high.descriptors[0].value("bmAttributes"), attributes);
        EXPECT_EQ(sets.full.descriptors[0].value("bMaxPower"), 0xFAu);
    }
}

TEST_F(GenerateDescriptorsTest, TerminalsAndProcessingUnitBytes) {
    // Copies a descriptor's raw bytes from the section by its offset and length.
    const auto bytesOf = [this](const DecodedDescriptor& d) {
        const auto all = section.bytes().subspan(d.offset, d.length);
        return std::vector<std::uint8_t>(all.begin(), all.end());
    };
    test::GeneratedSets sets = generate();
    // The camera terminal has ID 1 and the processing unit has ID 3, with terminal 1 as its
    // source.
    EXPECT_EQ(
        bytesOf(only(sets.high, usb::kClassInterface, C::VideoControl, usb::kVcInputTerminal)),
        (std::vector<std::uint8_t>{18, 0x24, 2, 1, 0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0x0A,
                                   0x0B, 0x0C}));
    EXPECT_EQ(
        bytesOf(only(sets.high, usb::kClassInterface, C::VideoControl, usb::kVcProcessingUnit)),
        (std::vector<std::uint8_t>{12, 0x24, 5, 3, 1, 0, 0, 2, 0x7F, 0x7E, 0x7D, 0}));
    EXPECT_EQ(
        bytesOf(only(sets.high, usb::kClassInterface, C::VideoControl, usb::kVcOutputTerminal)),
        (std::vector<std::uint8_t>{9, 0x24, 3, 2, 0x01, 0x01, 0, 5, 0}));

    // This bVideoMode drops one control byte from the processing unit, which shrinks from 12 to 11
    // bytes.
    SetField(block, f::bVideoMode, 0x88);
    sets = generate();
    EXPECT_EQ(
        bytesOf(only(sets.high, usb::kClassInterface, C::VideoControl, usb::kVcProcessingUnit)),
        (std::vector<std::uint8_t>{11, 0x24, 5, 3, 1, 0, 0, 2, 0x7F, 0x7E, 0}));
}

// One test row: count goes to bActualXUNum, controls1 and controls2 to the two units' control
// words, units lists what each generated unit must show.
struct UnitRow {
    std::uint8_t count;
    std::uint16_t controls1;
    std::uint16_t controls2;
    // Per unit: length, bNumControls, bmControls.
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::vector<std::uint32_t>>> units;
};

TEST_F(GenerateDescriptorsTest, ExtensionUnits) {
    // Counts 0 and 0xFF fall back to one unit with bitmap 0x0F, whatever wXU1CtrlNum holds. Up to
    // eight controls fit a one-byte bitmap in a 26-byte unit. Higher bits need a second byte, 16
    // controls and 27 bytes. 0x03FF keeps bits up to control 10, giving {0xFF, 0x03}.
    const std::vector<UnitRow> rows{
        {0x00, 0x0123, 0x0123, {{26, 8, {0x0F}}}},
        {0xFF, 0x0123, 0x0123, {{26, 8, {0x0F}}}},
        {0x01, 0x00FF, 0x0123, {{26, 8, {0xFF}}}},
        {0x01, 0x01FF, 0x0123, {{27, 16, {0xFF, 0x01}}}},
        {0x02, 0x0003, 0x03FF, {{26, 8, {0x03}}, {27, 16, {0xFF, 0x03}}}},
        // Controls 9 and 10 alone still need the two-byte bitmap.
        {0x02, 0x0300, 0x0080, {{27, 16, {0x00, 0x03}}, {26, 8, {0x80}}}},
    };
    for (const UnitRow& row : rows) {
        SCOPED_TRACE(testing::Message() << int{row.count} << " " << row.controls1);
        SetField(block, f::bActualXUNum, row.count);
        SetField(block, f::wXU1CtrlNum, row.controls1);
        SetField(block, f::wXU2CtrlNum, row.controls2);
        const test::GeneratedSets sets = generate();
        // The Full Speed set is checked; its units come from the same block fields.
        const auto units =
            sets.full.all(usb::kClassInterface, C::VideoControl, usb::kVcExtensionUnit);
        ASSERT_EQ(units.size(), row.units.size());
        for (std::size_t k = 0; k < units.size(); ++k) {
            const auto& [length, controls, bitmap] = row.units[k];
            EXPECT_EQ(units[k]->length, length);
            // IDs start at 4 and each unit's source is the ID before it, so the first unit takes
            // the processing unit (ID 3) as its source.
            EXPECT_EQ(units[k]->value("bUnitID"), 4 + k);
            EXPECT_EQ(units[k]->value("baSourceID"), 3 + k);
            EXPECT_EQ(units[k]->value("bNumControls"), controls);
            EXPECT_EQ(units[k]->values("bmControls"), bitmap);
            EXPECT_EQ(units[k]->fields[4].text, k == 0 ? "{28f03370-6311-4a2e-ba2c-6890eb334016}"
                                                       : "{2812ae3f-bcd7-4e11-a357-6f1edef7d61d}");
        }
        // The output terminal's source is the last unit's ID, 3 + count.
        EXPECT_EQ(only(sets.full, usb::kClassInterface, C::VideoControl, usb::kVcOutputTerminal)
                      .value("bSourceID"),
                  3 + units.size());
    }
}

// Units of the timing table's XU information take the place of those the block names: each
// GUID least significant byte first in its first three fields, IDs and sources chained from the
// processing unit, the bitmap kept to controls 1 to 10.
TEST_F(GenerateDescriptorsTest, ExtensionUnitsOfTheTimingTable) {
    SetField(block, f::bActualXUNum, 3); // would fail without the document's units
    document.xu.count = 3;
    // Each entry is a GUID in parts plus a control word.
    document.xu.units[0] = {
        {0x28F03370, 0x6311, 0x4A2E, {0xBA, 0x2C, 0x68, 0x90, 0xEB, 0x33, 0x40, 0x16}}, 0x003F};
    document.xu.units[1] = {{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}}, 0x0003};
    document.xu.units[2] = {
        {0xA1B2C3D4, 0xE5F6, 0x0718, {0x29, 0x3A, 0x4B, 0x5C, 0x6D, 0x7E, 0x8F, 0x90}}, 0xFE01};
    const test::GeneratedSets sets = generate();
    // The document's units must appear identically in both speed sets.
    for (const DescriptorSetWalk* walk : {&sets.high, &sets.full}) {
        const auto units = walk->all(usb::kClassInterface, C::VideoControl, usb::kVcExtensionUnit);
        ASSERT_EQ(units.size(), 3u);
        EXPECT_EQ(units[0]->fields[4].text, "{28f03370-6311-4a2e-ba2c-6890eb334016}");
        EXPECT_EQ(units[1]->fields[4].text, "{01020304-0506-0708-090a-0b0c0d0e0f10}");
        EXPECT_EQ(units[2]->fields[4].text, "{a1b2c3d4-e5f6-0718-293a-4b5c6d7e8f90}");
        // 0xFE01 masked to controls 1 to 10 leaves 0x0201, written low byte first as {0x01, 0x02}.
        const std::vector<std::vector<std::uint32_t>> bitmaps{{0x3F}, {0x03}, {0x01, 0x02}};
        for (std::size_t k = 0; k < units.size(); ++k) {
            EXPECT_EQ(units[k]->value("bUnitID"), 4 + k);
            EXPECT_EQ(units[k]->value("baSourceID"), 3 + k);
            EXPECT_EQ(units[k]->values("bmControls"), bitmaps[k]);
        }
        // Three units take IDs 4, 5 and 6, so the output terminal reads from 6.
        EXPECT_EQ(only(*walk, usb::kClassInterface, C::VideoControl, usb::kVcOutputTerminal)
                      .value("bSourceID"),
                  6u);
    }
    // The wire bytes of the first unit are those of the chip's own unit.
    const DecodedDescriptor& first =
        *sets.high.all(usb::kClassInterface, C::VideoControl, usb::kVcExtensionUnit).front();
    // The GUID follows the length, type, subtype and unit ID bytes, so it starts at offset 4 and
    // runs 16 bytes.
    const auto guid = section.bytes().subspan(first.offset + 4, 16);
    EXPECT_EQ(std::vector<std::uint8_t>(guid.begin(), guid.end()),
              std::vector<std::uint8_t>(descriptor_data::kExtensionUnit1Guid.begin(),
                                        descriptor_data::kExtensionUnit1Guid.end()));
}

// One endpoint per streaming alternate, in ascending order.
TEST_F(GenerateDescriptorsTest, StreamingAlternatesCarryThePacketSizes) {
    const test::GeneratedSets sets = generate();
    const auto sizes = [](const DescriptorSetWalk& walk) {
        std::vector<std::uint32_t> result;
        for (const DecodedDescriptor* d : walk.all(usb::kEndpoint, C::VideoStreaming))
            result.push_back(*d->value("wMaxPacketSize"));
        return result;
    };
    // At High Speed, bits 11 and 12 of wMaxPacketSize count extra transactions per microframe.
    // 0xB20 is 2 x 0x320 bytes, 0x1320 is 3 x 0x320 and 0x1400 is 3 x 0x400.
    EXPECT_EQ(sizes(sets.high),
              (std::vector<std::uint32_t>{0x80, 0x100, 0x320, 0xB20, 0x1320, 0x1400}));
    // Full Speed sizes are plain byte counts, growing to 0x3BC.
    EXPECT_EQ(sizes(sets.full),
              (std::vector<std::uint32_t>{0x80, 0x100, 0x200, 0x258, 0x358, 0x3BC}));
}

} // namespace
} // namespace tindrel
