/*
 * Tests that descriptor generation turns a settings block into the expected audio and HID
 * descriptors, in both the high-speed and full-speed sets. Each test patches fields of the block
 * with SetField, calls generate, and checks values decoded by the walks. Tests look at interface
 * numbers, audio sample formats, rate lists, endpoint packet sizes and raw HID bytes. Google Test
 * builds a fresh fixture for each test, so patches never carry over between tests.
 */
#include "DescriptorFixture.h"
#include "timing/SampleDocument.h"
#include "usb/DescriptorTemplates.h"
#include "usb/UsbCodes.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace f = descriptor_field;
using test::SetField;
using C = InterfaceContext;

class AudioHidTest : public ::testing::Test {
protected:
    std::vector<std::uint8_t> block = test::DescriptorBlock();
    TimingTableDocument document = test::BuildSmallDocument(TimingBackend::Fixed471);
    SourceSection section = test::ErasedDescriptorSection();

    // Builds both sets from the block's current contents. After each SetField, it must be called
    // again for the change to show.
    test::GeneratedSets generate() { return test::GenerateAndWalk(block, document, section); }

    // The interfaces of a class and subclass, by number and alternate setting.
    static std::vector<std::pair<std::uint32_t, std::uint32_t>>
    interfaces(const DescriptorSetWalk& walk, C context) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> result;
        // Filters by descriptor type and interface context and keeps walk order, so the pairs come
        // out in descriptor order.
        for (const DecodedDescriptor* d : walk.all(usb::kInterface, context))
            result.emplace_back(*d->value("bInterfaceNumber"), *d->value("bAlternateSetting"));
        return result;
    }
};

struct InterfaceRow {
    std::uint8_t audioMode;
    bool hid;
    // Compared with bNumInterfaces of the first descriptor in each set.
    std::uint32_t interfaceCount;
    std::vector<std::uint32_t> streaming;  // audio streaming interface numbers, in order
    std::vector<std::uint32_t> collection; // baInterfaceNr of the audio control header
    // Only checked when hid is true.
    std::uint32_t hidInterface;
};

TEST_F(AudioHidTest, InterfaceNumbersFollowTheModeTable) {
    // Mode bit 0 enables audio, bits 1-2 equal to 1 add a microphone, and bit 3 adds a speaker.
    // Audio control is interface 2, streaming starts at 3, and HID follows. For 0x0B: audio,
    // microphone and speaker give streaming 3 and 4, HID 5, six interfaces in all.
    const std::vector<InterfaceRow> rows{
        {0x00, true, 3, {}, {}, 2},          // no audio
        {0x0E, true, 3, {}, {}, 2},          // speaker and microphone bits without bit 0
        {0x0B, true, 6, {3, 4}, {3, 4}, 5},  // microphone and speaker
        {0x09, true, 5, {3}, {3}, 4},        // speaker only
        {0x0F, true, 5, {3}, {3}, 4},        // speaker; R = 3 is no microphone
        {0x03, true, 5, {3}, {3}, 4},        // microphone only
        {0x01, true, 3, {}, {}, 2},          // audio without a streaming interface: none
        {0x05, true, 3, {}, {}, 2},          // R = 2: no microphone, no speaker
        {0x0B, false, 5, {3, 4}, {3, 4}, 0}, // both, no HID
        {0x03, false, 4, {3}, {3}, 0},       // microphone, no HID
    };
    for (const InterfaceRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << int{row.audioMode} << " HID " << row.hid);
        SetField(block, f::bAudioMode, row.audioMode);
        SetField(block, f::bUSBCtrl, row.hid ? 1 : 0);
        const test::GeneratedSets sets = generate();
        // Both speeds must give the same numbering.
        for (const DescriptorSetWalk* walk : {&sets.high, &sets.full}) {
            EXPECT_EQ(walk->descriptors[0].value("bNumInterfaces"), row.interfaceCount);
            std::vector<std::uint32_t> streaming;
            // Only alternate setting 0 is counted, so each streaming interface number appears once
            // even with several alternates.
            for (const auto& [number, alternate] : interfaces(*walk, C::AudioStreaming))
                if (alternate == 0)
                    streaming.push_back(number);
            EXPECT_EQ(streaming, row.streaming);
            const auto associations = walk->all(usb::kInterfaceAssociation, C::None);
            const auto headers = walk->all(usb::kClassInterface, C::AudioControl, usb::kAcHeader);
            // Without a streaming interface, the whole audio function is dropped, even when bit 0
            // is set (0x01). Only one association remains and there is no control header.
            if (row.streaming.empty()) {
                EXPECT_EQ(associations.size(), 1u);
                EXPECT_TRUE(headers.empty());
            } else {
                ASSERT_EQ(associations.size(), 2u);
                EXPECT_EQ(associations[1]->value("bFirstInterface"), 2u);
                // Control plus streaming interfaces. For 0x0B that is 1 + 2 = 3, starting at
                // interface 2.
                EXPECT_EQ(associations[1]->value("bInterfaceCount"), 1 + row.streaming.size());
                EXPECT_EQ(interfaces(*walk, C::AudioControl),
                          (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2, 0}}));
                ASSERT_EQ(headers.size(), 1u);
                EXPECT_EQ(headers[0]->values("baInterfaceNr"), row.collection);
            }
            // HID interfaces are decoded in the Other context.
            const auto hid = interfaces(*walk, C::Other);
            if (row.hid)
                EXPECT_EQ(hid, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                                   {row.hidInterface, 0}}));
            else
                EXPECT_TRUE(hid.empty());
        }
    }
}

// Checks the row table itself over all 256 mode values, with no generation. A row field without a
// value matches either state, so exactly one row may fit each mode.
TEST(AudioInterfaceRows, EveryModeMatchesExactlyOneRow) {
    for (int mode = 0; mode < 256; ++mode) {
        const bool audio = mode & 1;
        const bool speaker = (mode >> 3) & 1;
        // Bits 1-2 equal to 2 or 3 mean no microphone, as with 0x05 and 0x0F above. Bits 4-7 play
        // no part here.
        const bool microphone = ((mode >> 1) & 3) == 1;
        int matches = 0;
        for (const auto& row : descriptor_data::kAudioInterfaceRows)
            matches += row.audio == audio && (!row.speaker || *row.speaker == speaker) &&
                       (!row.microphone || *row.microphone == microphone);
        EXPECT_EQ(matches, 1) << mode;
    }
}

struct SampleRow {
    std::uint8_t audioMode;
    // Also the index into the two streaming and feature-unit lists, which come in
    // microphone-then-speaker order.
    std::uint8_t subtype; // the streaming interface of the direction: 0 microphone, 1 speaker
    std::uint32_t formatTag;
    std::uint32_t channels;
    std::uint32_t subframe;
    std::uint32_t bits;
    std::uint32_t featureUnitLength;
};

TEST_F(AudioHidTest, SampleWidthAndChannelPatches) {
    // On base 0x0B, which keeps both streams: bit 4 makes the microphone 16-bit and bit 5 stereo,
    // bit 6 makes the speaker 16-bit and bit 7 stereo. A 16-bit stream carries tag 0x0001 and
    // subframe 2; an 8-bit stream carries 0x0002 and subframe 1.
    const std::vector<SampleRow> rows{
        {0x0B, 0, 0x0002, 1, 1, 8, 11},                                  // microphone mono 8-bit
        {0x1B, 0, 0x0001, 1, 2, 16, 11},                                 // 16-bit
        {0x2B, 0, 0x0002, 2, 1, 8, 13},                                  // stereo
        {0x3B, 0, 0x0001, 2, 2, 16, 13}, {0x0B, 1, 0x0002, 1, 1, 8, 11}, // speaker mono 8-bit
        {0x4B, 1, 0x0001, 1, 2, 16, 11}, {0x8B, 1, 0x0002, 2, 1, 8, 13},
        {0xCB, 1, 0x0001, 2, 2, 16, 13},
    };
    for (const SampleRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << int{row.audioMode});
        SetField(block, f::bAudioMode, row.audioMode);
        const test::GeneratedSets sets = generate();
        for (const DescriptorSetWalk* walk : {&sets.high, &sets.full}) {
            const auto general =
                walk->all(usb::kClassInterface, C::AudioStreaming, usb::kAsGeneral);
            const auto format =
                walk->all(usb::kClassInterface, C::AudioStreaming, usb::kAsFormatType);
            const auto terminals =
                walk->all(usb::kClassInterface, C::AudioControl, usb::kAcInputTerminal);
            const auto units =
                walk->all(usb::kClassInterface, C::AudioControl, usb::kAcFeatureUnit);
            ASSERT_EQ(general.size(), 2u);
            ASSERT_EQ(units.size(), 2u);
            EXPECT_EQ(general[row.subtype]->value("wFormatTag"), row.formatTag);
            // The microphone stream links to terminal 3 and the speaker stream to terminal 4.
            EXPECT_EQ(general[row.subtype]->value("bTerminalLink"), row.subtype == 0 ? 3u : 4u);
            EXPECT_EQ(format[row.subtype]->value("bNrChannels"), row.channels);
            EXPECT_EQ(format[row.subtype]->value("bSubframeSize"), row.subframe);
            EXPECT_EQ(format[row.subtype]->value("bBitResolution"), row.bits);
            EXPECT_EQ(terminals[row.subtype]->value("bNrChannels"), row.channels);
            // 11 for mono and 13 for stereo fit a 7-byte frame plus two bytes per bmaControls
            // entry: 7 + 2·2 and 7 + 3·2.
            EXPECT_EQ(units[row.subtype]->length, row.featureUnitLength);
            // Master mute, then volume on each channel.
            std::vector<std::uint32_t> controls{1};
            // Mono gives {1,2} and stereo gives {1,2,2}.
            controls.resize(1 + row.channels, 2);
            EXPECT_EQ(units[row.subtype]->values("bmaControls"), controls);
            EXPECT_EQ(units[row.subtype]->value("iFeature"), 0u);
        }
    }
}

TEST_F(AudioHidTest, SampleFrequencyListsReplaceTheTemplates) {
    using Rates = std::vector<std::uint32_t>;
    const auto rates = [](const DescriptorSetWalk& walk, std::size_t stream) {
        return walk.all(usb::kClassInterface, C::AudioStreaming, usb::kAsFormatType)
            .at(stream)
            ->values("tSamFreq");
    };
    test::GeneratedSets sets = generate();
    // Template lists before any patch. Stream 0 is recording and stream 1 is playback.
    EXPECT_EQ(rates(sets.high, 0), (Rates{8000, 11025, 16000, 22050, 24000, 44100, 48000}));
    EXPECT_EQ(rates(sets.full, 0), (Rates{16000}));
    EXPECT_EQ(rates(sets.high, 1), (Rates{8000, 16000, 24000, 48000}));
    EXPECT_EQ(rates(sets.full, 1), (Rates{8000, 16000, 24000, 48000}));

    // Writing two record entries for high speed gives a list of exactly two. The other three lists
    // are untouched, except full-speed playback.
    SetField(block, f::hsRecordRates, 16000, 0);
    SetField(block, f::hsRecordRates, 48000, 1);
    for (std::size_t i = 0; i < 10; ++i)
        SetField(block, f::fsPlaybackRates, 6300 + static_cast<std::uint32_t>(i), i);
    sets = generate();
    EXPECT_EQ(rates(sets.high, 0), (Rates{16000, 48000}));
    // 14 = 8 + 3 bytes for each of the two frequencies.
    EXPECT_EQ(sets.high.all(usb::kClassInterface, C::AudioStreaming, usb::kAsFormatType)[0]->length,
              14u);
    EXPECT_EQ(rates(sets.full, 0), (Rates{16000}));
    EXPECT_EQ(rates(sets.high, 1), (Rates{8000, 16000, 24000, 48000}));
    // Ten written entries give ten rates, the last one 6300 + 9.
    EXPECT_EQ(rates(sets.full, 1).size(), 10u);
    EXPECT_EQ(rates(sets.full, 1).back(), 6309u);
}

TEST_F(AudioHidTest, EndpointPacketSizesFromTheBlock) {
    const auto sizes = [](const DescriptorSetWalk& walk) {
        std::vector<std::uint32_t> result;
        for (const DecodedDescriptor* d : walk.all(usb::kEndpoint, C::AudioStreaming))
            result.push_back(*d->value("bEndpointAddress") << 16 | *d->value("wMaxPacketSize"));
        return result;
    };
    test::GeneratedSets sets = generate();
    EXPECT_EQ(sizes(sets.high), (std::vector<std::uint32_t>{0x840190, 0x050190}));
    EXPECT_EQ(sizes(sets.full), (std::vector<std::uint32_t>{0x840020, 0x050020}));
    SetField(block, f::wHsRec, 0x00C0);
    SetField(block, f::wFsPlay, 0x0010);
    SetField(block, f::wFsRec, 0xFF00); // only both bytes 0xFF keep the template
    sets = generate();
    // Only high-speed recording changes, to 0xC0. On full speed, the 0xFF00 record size is taken
    // as is and playback becomes 0x10.
    EXPECT_EQ(sizes(sets.high), (std::vector<std::uint32_t>{0x8400C0, 0x050190}));
    EXPECT_EQ(sizes(sets.full), (std::vector<std::uint32_t>{0x84FF00, 0x050010}));
}

TEST_F(AudioHidTest, HidDescriptors) {
    // Reads 25 raw bytes at the HID interface: the 9-byte interface, the 9-byte HID class
    // descriptor and the 7-byte endpoint. The offset is relative to each set's start in the
    // section.
    const auto bytesOf = [this](const DescriptorSetWalk& walk, std::size_t start) {
        const DecodedDescriptor& interface = *walk.all(usb::kInterface, C::Other).at(0);
        const auto all = section.bytes().subspan(start + interface.offset, 25);
        return std::vector<std::uint8_t>(all.begin(), all.end());
    };
    test::GeneratedSets sets = generate();
    const std::vector<std::uint8_t> expected{
        0x09, 0x04, 0x05, 0x00, 0x01, 0x03, 0x00, 0x00, 0x11, // interface 5, string 0x11
        0x09, 0x21, 0x11, 0x01, 0x00, 0x01, 0x22, 0x21, 0x00, // bcdHID 1.11, report 33 bytes
        0x07, 0x05, 0x85, 0x03, 0x40, 0x00, 0x08};            // IN 5, 64 bytes, interval 8
    EXPECT_EQ(bytesOf(sets.high, sets.highStart), expected);
    EXPECT_EQ(bytesOf(sets.full, sets.fullStart), expected);

    // With audio off, the HID interface moves to number 2.
    SetField(block, f::bAudioMode, 0x00);
    // Turns off the interface string, so iInterface becomes 0.
    SetField(block, f::bStringDisable, 0x20);
    SetField(block, f::bHID_Protocol, 0x02);
    SetField(block, f::wHID_RPT_LEN, 0x0120);
    sets = generate();
    const auto hid = bytesOf(sets.high, sets.highStart);
    EXPECT_EQ(hid[2], 2u);    // follows the video function
    EXPECT_EQ(hid[7], 2u);    // protocol
    EXPECT_EQ(hid[8], 0u);    // no string
    EXPECT_EQ(hid[16], 0x20); // the report length's low byte only
    EXPECT_EQ(hid[17], 0x00);
}

} // namespace
} // namespace tindrel
