/*
 * Unit tests for the timing table model. They cover choosing a backend from a ROM version, the
 * default ASIC lists, resetting a document, table capacities and storage, document queries, the
 * window-start, payload and frame-size derivations, and the command table grammar. Each test
 * builds its own document or sink, so no state is shared between tests. When a derivation refuses,
 * it gives an empty result and exactly one sink message; when it succeeds, the sink stays empty.
 */
#include "SampleDocument.h"
#include "support/RecordingSink.h"
#include "timing/AsicDefaults.h"
#include "timing/CommandTable.h"
#include "timing/Derive.h"
#include "timing/TimingTableDocument.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace tindrel {
namespace {

// Puts the tag's first four characters in bytes 0 to 3, the character '0' in byte 4 and the given
// values in bytes 5 to 7, so the tag needs at least four characters. Every other byte keeps
// RomVersion's default.
RomVersion rom(const char* tag, std::uint8_t b5, std::uint8_t b6, std::uint8_t b7) {
    RomVersion version;
    for (std::size_t i = 0; i < 4; ++i)
        version.bytes[i] = static_cast<std::uint8_t>(tag[i]);
    version.bytes[4] = '0';
    version.bytes[5] = b5;
    version.bytes[6] = b6;
    version.bytes[7] = b7;
    return version;
}

// The cases show that the tag's letter case does not matter. 694 needs exactly 01 20 05, and
// changing either of two of those bytes gives None. Both 471 cases select Fixed471, one with
// all-zero version bytes. The two 583 cases differ only in byte 6, and only 0x30 there gives
// Fixed583. The 637 tag gives None.
TEST(TimingBackend, DecidedFromTagAndVersionBytes) {
    struct Case {
        const char* tag;
        std::uint8_t b5, b6, b7;
        TimingBackend expected;
    };
    const Case cases[] = {
        {"694R", 0x01, 0x20, 0x05, TimingBackend::Fixed694},
        {"694r", 0x01, 0x20, 0x05, TimingBackend::Fixed694},
        {"694R", 0x01, 0x20, 0x06, TimingBackend::None},
        {"694R", 0x02, 0x20, 0x05, TimingBackend::None},
        {"471R", 0x00, 0x00, 0x00, TimingBackend::Fixed471},
        {"471r", 0x07, 0x30, 0x05, TimingBackend::Fixed471},
        {"583R", 0x01, 0x30, 0x05, TimingBackend::Fixed583},
        {"583R", 0x01, 0x20, 0x05, TimingBackend::None},
        {"637R", 0x02, 0x00, 0x00, TimingBackend::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimingBackendFromRom(rom(c.tag, c.b5, c.b6, c.b7)), c.expected) << c.tag;
    EXPECT_EQ(MjpgButtonCaption(TimingBackend::Fixed694), "MJPG(Bypass)");
    EXPECT_EQ(MjpgButtonCaption(TimingBackend::Fixed471), "MJPG(Bypass)");
    EXPECT_EQ(MjpgButtonCaption(TimingBackend::Fixed583), "MJPG");
    EXPECT_EQ(MjpgButtonCaption(TimingBackend::None), "");
}

// The constructor copies the backend's default lists to the front of asicStart and asicStop. The
// arrays are longer than the lists and padded with empty writes. For None and Fixed471 both lists
// are empty, so indexes 0 and 1 check that padding.
TEST(TimingDocument, LoadDefaultsPutsTheBackendsAsicLists) {
    struct Case {
        TimingBackend backend;
        std::size_t start, stop;
        AsicRegisterWrite firstStop, secondStop;
    };
    const Case cases[] = {
        {TimingBackend::Fixed694, 37, 22, {0x11, 0x81, 0xff, 0x01}, {0x10, 0x00, 0x80, 0x80}},
        {TimingBackend::Fixed583, 50, 24, {0x11, 0x83, 0x80, 0x00}, {0x10, 0x00, 0x01, 0x01}},
        {TimingBackend::None, 0, 0, {}, {}},
        {TimingBackend::Fixed471, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        TimingTableDocument document(c.backend);
        EXPECT_EQ(DefaultAsicStartList(c.backend).size(), c.start);
        EXPECT_EQ(DefaultAsicStopList(c.backend).size(), c.stop);
        EXPECT_EQ(document.asicStop[0], c.firstStop);
        EXPECT_EQ(document.asicStop[1], c.secondStop);
        // Index c.start is one past the start list, so a default write there shows nothing follows
        // the list.
        EXPECT_EQ(document.asicStart[c.start], AsicRegisterWrite{});
        if (c.start > 0) {
            EXPECT_EQ(document.asicStart[0], (AsicRegisterWrite{0x10, 0x61, 0x01, 0x01}));
            // Of the cases with a start list, only Fixed694 has 37 entries; the other is Fixed583
            // with 50.
            const AsicRegisterWrite last = c.start == 37 ? AsicRegisterWrite{0x11, 0x8c, 0x08, 0}
                                                         : AsicRegisterWrite{0x10, 0x6b, 0xff, 8};
            EXPECT_EQ(document.asicStart[c.start - 1], last);
        }
    }
}

// New keeps xu and the 6 configs of the sample document. It clears formats, frame rates, configs,
// table texts and bytes, and inheritFromVga. It restores the default ASIC start list. It puts 1,
// not zero, in sectionOffset[11] and sectionLength[0].
TEST(TimingDocument, NewDocumentClearsContentButKeepsCountsAndXu) {
    TimingTableDocument document = test::BuildSampleDocument(TimingBackend::Fixed694);
    // These three fields are changed before New so each assertion shows whether New keeps or
    // resets them.
    document.xu.count = 2;
    document.inheritFromVga = true;
    document.asicStart[0].value = 0x77;
    document.NewDocument();
    EXPECT_EQ(document.speed(Speed::High).formatCount, 0);
    EXPECT_EQ(document.frameRateSlots(Speed::High, 1, 1)[0], FrameRateEntry{});
    EXPECT_EQ(document.sectionOffset[11], 1);
    EXPECT_EQ(document.sectionLength[0], 1u);
    EXPECT_EQ(document.config(1), ConfigRecord{});
    EXPECT_TRUE(document.table(TableKind::Initial, 0).text.empty());
    EXPECT_EQ(document.table(TableKind::Initial, 0).bytes[0], 0);
    EXPECT_EQ(document.asicStart[0].value, 0x01);
    EXPECT_FALSE(document.inheritFromVga);
    EXPECT_EQ(document.xu.count, 2);
    EXPECT_EQ(document.configCount, 6u);
}

// Power control, power down and frame rate tables hold 1024 bytes, and the others hold 8192.
// Indexed kinds take slots 0 to 255, while CommonHead has only slot 0. An index past the end
// throws instead of wrapping.
TEST(TimingDocument, TablesHaveTheirCapacities) {
    TimingTableDocument document;
    EXPECT_EQ(document.table(TableKind::SensorPowerControl).bytes.size(), 1024u);
    EXPECT_EQ(document.table(TableKind::PowerDownSequence).bytes.size(), 1024u);
    EXPECT_EQ(document.table(TableKind::CommonHead).bytes.size(), 8192u);
    EXPECT_EQ(document.table(TableKind::CommonTail).bytes.size(), 8192u);
    EXPECT_EQ(document.table(TableKind::Initial, 255).bytes.size(), 8192u);
    EXPECT_EQ(document.table(TableKind::Iq, 255).bytes.size(), 8192u);
    EXPECT_EQ(document.table(TableKind::FrameRate, 255).bytes.size(), 1024u);
    EXPECT_THROW(document.table(TableKind::FrameRate, 256), std::out_of_range);
    EXPECT_THROW(document.table(TableKind::CommonHead, 1), std::out_of_range);
    // Distinct tables never share bytes.
    document.table(TableKind::Initial, 1).bytes[0] = 7;
    EXPECT_EQ(document.table(TableKind::Initial, 0).bytes[8191], 0);
    EXPECT_EQ(document.table(TableKind::Initial, 2).bytes[0], 0);
    EXPECT_EQ(document.table(TableKind::Iq, 0).bytes[0], 0);
}

// A table or a resolution's frame rates take memory when first written. Whether one was ever
// written must not show: written back to zero it equals one never written, either way round, and
// a copy keeps bytes of its own.
TEST(TimingDocument, ASlotWrittenBackToZeroEqualsOneNeverWritten) {
    // Reading through the const document must return zeros without storing anything, as the later
    // comparisons against fresh rely on it staying unwritten.
    const TimingTableDocument fresh(TimingBackend::Fixed694);
    const std::pair<TableKind, std::size_t> tables[] = {{TableKind::SensorPowerControl, 0},
                                                        {TableKind::CommonTail, 0},
                                                        {TableKind::Initial, 255},
                                                        {TableKind::Iq, 0},
                                                        {TableKind::FrameRate, 128}};
    for (const auto& [kind, index] : tables) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto unwritten = fresh.table(kind, index).bytes;
        EXPECT_EQ(unwritten.size(), TableCapacity(kind));
        EXPECT_TRUE(std::ranges::all_of(unwritten, [](std::uint8_t b) { return b == 0; }));
        TimingTableDocument changed = fresh;
        // The byte view comes from the non-const copy, so writes through it land in changed and
        // the comparisons see them.
        const auto bytes = changed.table(kind, index).bytes;
        bytes.back() = 0x5A;
        EXPECT_NE(changed, fresh);
        EXPECT_NE(fresh, changed);
        // This copy is taken while 0x5A is set. It still differs after changed is zeroed, which
        // shows it holds its own bytes instead of sharing them.
        const TimingTableDocument copy = changed;
        EXPECT_EQ(copy, changed);
        bytes.back() = 0;
        EXPECT_EQ(changed, fresh);
        EXPECT_EQ(fresh, changed);
        EXPECT_NE(copy, changed);
    }
    // Even an unwritten resolution yields a full row of kFrameRatesPerResolution default entries.
    const auto unwritten = fresh.frameRateSlots(Speed::Full, 3, 256);
    EXPECT_EQ(unwritten.size(), kFrameRatesPerResolution);
    EXPECT_EQ(unwritten.back(), FrameRateEntry{});
    TimingTableDocument changed = fresh;
    changed.frameRateSlots(Speed::Full, 3, 256).back() = {0x516, 3};
    EXPECT_NE(changed, fresh);
    changed.frameRateSlots(Speed::Full, 3, 256).back() = {};
    EXPECT_EQ(changed, fresh);
}

// A table's bytes and a resolution's slots held across a New read zero after it, where they are.
TEST(TimingDocument, NewDocumentClearsWrittenSlotsWhereTheyAre) {
    TimingTableDocument document;
    const auto bytes = document.table(TableKind::Initial, 3).bytes;
    const auto slots = document.frameRateSlots(Speed::High, 2, 7);
    bytes[0] = 7;
    slots[0] = {0x516, 3};
    document.NewDocument();
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(slots[0], FrameRateEntry{});
    EXPECT_EQ(document, TimingTableDocument{});
}

// These expectations depend on the sample document from BuildSampleDocument and on the built-in
// resolution templates. A format without the asked resolution gives nullopt, not a zero size.
TEST(TimingDocument, QueriesReadResolutionsAndConfigs) {
    const TimingTableDocument document = test::BuildSampleDocument(TimingBackend::None);
    EXPECT_EQ(document.frameRates(Speed::High, 1, 1).size(), 2u);
    EXPECT_EQ(document.configsOfFormat(Speed::High, 1), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(document.resolutionSize(Speed::High, 1, 2),
              (std::pair<std::uint16_t, std::uint16_t>{320, 240}));
    EXPECT_EQ(document.resolutionSize(Speed::High, 2, 2), std::nullopt);
    EXPECT_EQ(document.tableCount(TableKind::Initial), 2u);
    EXPECT_EQ(ResolutionTemplateFor(Speed::Full, FormatType::Yuy2)[2].width, 320);
    EXPECT_EQ(ResolutionTemplateFor(Speed::High, FormatType::Mjpg).size(), 9u);
    EXPECT_EQ(ResolutionTemplateFor(Speed::Full, FormatType::Mjpg).back().frameRates, 1);
}

// The caption shows fps with one decimal, then the entry's second field in parentheses.
TEST(TimingDocument, FrameRateCaptions) {
    EXPECT_EQ(FrameRateCaption({0x516, 3}), "30.0 fps (3)");
    EXPECT_EQ(FrameRateCaption({0x10F4, 12}), "9.0 fps (12)");
    EXPECT_EQ(FrameRateCaption({0x1E84, 1}), "5.0 fps (1)");
    EXPECT_EQ(FrameRateCaption({0x7A1, 2}), "20.0 fps (2)");
}

// Each row sits on one side of a band edge: 1025 against 1024 and 641 at 1280 wide, and 251
// against 250 at 1000. In the rows with width 10, only the height ratio (401 or 301 of 1000) can
// pick a band, so the larger ratio decides. An output no smaller than the input, or zero, gives
// code 0.
TEST(DeriveWindowStart, ScalingCodeByRatioRow) {
    struct Case {
        std::uint16_t outW, outH, inW, inH;
        std::uint8_t scaling;
    };
    const Case cases[] = {
        {640, 480, 1280, 1024, 4}, // r = 0.5 exactly falls to "above 0.4"
        {1024, 800, 1280, 1000, 3}, {1025, 10, 1280, 1000, 0}, {641, 10, 1280, 1000, 1},
        {800, 600, 640, 480, 0},    {200, 10, 1000, 1000, 31}, {100, 0, 1000, 1000, 29},
        {0, 0, 1000, 800, 0},       {251, 0, 1000, 1000, 21},  {250, 0, 1000, 1000, 28},
        {10, 401, 1000, 1000, 4},   {10, 301, 1000, 1000, 7},
    };
    for (const Case& c : cases) {
        test::RecordingSink sink;
        const auto result =
            DeriveWindowStart(TimingBackend::None, c.outW, c.outH, c.inW, c.inH, sink);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->scaling, c.scaling) << c.outW << "x" << c.outH;
        EXPECT_TRUE(sink.messages.empty());
    }
}

// For the first case, (1280 x 0.5 - 640) / 2 = 0 and (1024 x 0.5 - 480) / 2 = 16, with scaling
// code 4.
TEST(DeriveWindowStart, ExactStartsFromTheDocumentedExample) {
    test::RecordingSink sink;
    EXPECT_EQ(DeriveWindowStart(TimingBackend::Fixed694, 640, 480, 1280, 1024, sink),
              (WindowStart{0, 16, 4}));
    // Output larger than input: factor 1.0 and the difference wraps in 16 bits before halving.
    EXPECT_EQ(DeriveWindowStart(TimingBackend::None, 800, 600, 640, 480, sink),
              (WindowStart{(65536 - 160) / 2, (65536 - 120) / 2, 0}));
    // r = 0.3 lands in "above 0.25": f 0.3, round(1000 x 0.3) = 300.
    EXPECT_EQ(DeriveWindowStart(TimingBackend::None, 300, 100, 1000, 1000, sink),
              (WindowStart{0, 100, 21}));
    EXPECT_TRUE(sink.messages.empty());
}

// The second case has a nonzero width and a zero height, so width is checked first. The buffer
// limit refuses width 385 on Fixed694 but not 384. Fixed583 accepts 385.
TEST(DeriveWindowStart, RefusalsGiveNoResult) {
    struct Case {
        TimingBackend backend;
        std::uint16_t outW, inW, inH;
        const char* message;
    };
    const Case cases[] = {
        {TimingBackend::None, 640, 0, 0, "Input Window Width is 0 !!"},
        {TimingBackend::None, 640, 640, 0, "Input Window Height is 0 !!"},
        {TimingBackend::Fixed694, 385, 1, 1, "Scaling buffer is not enough !!"},
    };
    for (const Case& c : cases) {
        test::RecordingSink sink;
        EXPECT_FALSE(DeriveWindowStart(c.backend, c.outW, 10, c.inW, c.inH, sink));
        EXPECT_EQ(sink.messages, std::vector<std::string>{c.message});
    }
    test::RecordingSink sink;
    EXPECT_TRUE(DeriveWindowStart(TimingBackend::Fixed694, 384, 10, 1, 1, sink));
    EXPECT_TRUE(DeriveWindowStart(TimingBackend::Fixed583, 385, 10, 1, 1, sink));
}

// At high speed, YUY2 and Raw compute pck / 8000 x width x 2 / perLine + 12 and round up to the
// next step: 128 up to 128, 129 gives 256, 800 stays 800, 801 gives 1600, 2400 stays 2400, and
// anything above gives 3072. MJPG is 800 here except on Fixed583, which divides that sum by 8
// before stepping. Full speed gives the fixed values listed.
TEST(DerivePayloadSize, StepsPerBackendAndSpeed) {
    struct Case {
        Speed speed;
        FormatType type;
        TimingBackend backend;
        std::uint32_t pck;
        std::uint16_t perLine, width, expected;
    };
    const Case cases[] = {
        {Speed::Full, FormatType::Yuy2, TimingBackend::Fixed583, 0, 0, 0, 956},
        {Speed::Full, FormatType::Mjpg, TimingBackend::Fixed583, 0, 0, 0, 800},
        {Speed::Full, FormatType::Mjpg, TimingBackend::Fixed694, 0, 0, 0, 956},
        // 6000 x 640 x 2 / 1600 + 12 = 4812
        {Speed::High, FormatType::Yuy2, TimingBackend::None, 48000000, 1600, 640, 3072},
        {Speed::High, FormatType::Mjpg, TimingBackend::None, 48000000, 1600, 640, 800},
        {Speed::High, FormatType::Mjpg, TimingBackend::Fixed583, 48000000, 1600, 640, 800},
        // 116 + 12 = 128 exactly, 117 + 12 above it
        {Speed::High, FormatType::Yuy2, TimingBackend::None, 116 * 8000, 2, 1, 128},
        {Speed::High, FormatType::Yuy2, TimingBackend::None, 117 * 8000, 2, 1, 256},
        {Speed::High, FormatType::Yuy2, TimingBackend::None, 788 * 8000, 2, 1, 800},
        {Speed::High, FormatType::Yuy2, TimingBackend::None, 789 * 8000, 2, 1, 1600},
        {Speed::High, FormatType::Yuy2, TimingBackend::None, 2388 * 8000, 2, 1, 2400},
        {Speed::High, FormatType::Yuy2, TimingBackend::None, 2389 * 8000, 2, 1, 3072},
        {Speed::High, FormatType::Raw, TimingBackend::Fixed583, 2389 * 8000, 2, 1, 3072},
        // MJPG on 583: (2036 + 12) / 8 = 256, one more step gives 800
        {Speed::High, FormatType::Mjpg, TimingBackend::Fixed583, 2036 * 8000, 2, 1, 256},
        {Speed::High, FormatType::Mjpg, TimingBackend::Fixed583, 2044 * 8000, 2, 1, 800},
        // pck / 8000 above 65535 is cut to 16 bits
        {Speed::High, FormatType::Yuy2, TimingBackend::None, 65536u * 8000u, 1, 640, 128},
    };
    for (const Case& c : cases) {
        test::RecordingSink sink;
        EXPECT_EQ(DerivePayloadSize(c.speed, c.type, c.backend, c.pck, c.perLine, c.width, sink),
                  c.expected)
            << c.pck;
        EXPECT_TRUE(sink.messages.empty());
    }
}

// Only the high-speed path divides by pixel clocks per line, so a zero there is refused with one
// message.
TEST(DerivePayloadSize, HighSpeedNeedsPixelClocksPerLine) {
    test::RecordingSink sink;
    EXPECT_FALSE(
        DerivePayloadSize(Speed::High, FormatType::Yuy2, TimingBackend::None, 1, 0, 1, sink));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"PCK Per Line is 0 !!"});
}

// YUY2 takes 2 bytes per pixel and Raw takes 1. MJPG adds 589 to the 2-byte size at high speed and
// to the 1-byte size at full speed.
TEST(DeriveFrameSize, PerFormatAndSpeed) {
    EXPECT_EQ(DeriveFrameSize(Speed::High, FormatType::Mjpg, 640, 480), 614989u);
    EXPECT_EQ(DeriveFrameSize(Speed::Full, FormatType::Mjpg, 640, 480), 307789u);
    EXPECT_EQ(DeriveFrameSize(Speed::Full, FormatType::Yuy2, 640, 480), 614400u);
    EXPECT_EQ(DeriveFrameSize(Speed::High, FormatType::Raw, 640, 480), 307200u);
}

// A length of 0 marks a first byte that starts no item, as with 0x20 and 0x7F. The walk below
// treats such a byte as BadByte.
TEST(CommandTableGrammar, ItemLengthByFirstByte) {
    struct Case {
        std::uint8_t first;
        std::size_t length;
    };
    const Case cases[] = {
        {0x00, 4}, {0x1F, 4}, {0x20, 0},  {0x7F, 0},  {0xAA, 1}, {0xBB, 3},
        {0xFF, 4}, {0x90, 1}, {0x93, 10}, {0xB2, 7},  {0xD1, 4}, {0xFE, 43},
        {0x80, 1}, {0x85, 6}, {0xA3, 4},  {0xCF, 16}, {0xE0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandItemLength(c.first), c.length) << int(c.first);
}

// The walk steps from item start to item start by CommandItemLength, so FF bytes inside an item's
// operands never terminate. For example, 10 FF FF FF is one item and the terminator follows at
// offset 4. end is one past the terminator, the offset of the bad byte, or the size when no
// terminator is found.
TEST(CommandTableGrammar, WalkStopsAtTheFirstTerminatorItem) {
    using R = CommandTableWalk::Result;
    struct Case {
        std::vector<std::uint8_t> bytes;
        R result;
        std::size_t end;
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, R::Terminated, 4},
        {{0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, R::Terminated, 8},
        // FF followed by anything but three FF is an ordinary item
        {{0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, R::Terminated, 8},
        {{0x91, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, R::Terminated, 8},
        {{0xAA, 0x55, 0xFF, 0xFF, 0xFF, 0xFF}, R::BadByte, 1},
        {{0xAA, 0xBB, 0x01, 0x02}, R::Unterminated, 4},
        {{}, R::Unterminated, 0},
    };
    for (const Case& c : cases) {
        const CommandTableWalk walk = WalkCommandTable(c.bytes);
        EXPECT_EQ(walk.result, c.result);
        EXPECT_EQ(walk.end, c.end);
    }
}

} // namespace
} // namespace tindrel
