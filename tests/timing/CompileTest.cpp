/*
 * Checks the compile path of a timing table document. PrepareCompile fills in the header version
 * and the section offsets, lengths and ends, and sorts frame rates in place.
 * CompileConfigurationTable then turns the document into the configuration byte table, and
 * WriteTimingTableText wraps that table, the ASIC register writes and the table texts into one
 * text. Each test calls PrepareCompile again after changing the document and before compiling.
 * CompileTimingTable runs the whole path with its checks and stores the result in the current
 * composite slot.
 */
#include "SampleDocument.h"
#include "support/RecordingSink.h"
#include "timing/TimingCompiler.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using test::RecordingSink;

// Formats each value as a lowercase two-digit hex token followed by a comma and a space, so {0xaa,
// 5} gives "0xaa, 0x05, ". The eight-char buffer fits one byte token's six characters plus the
// null.
std::string tokens(std::initializer_list<int> bytes) {
    std::string text;
    char buffer[8];
    for (int b : bytes) {
        std::snprintf(buffer, sizeof buffer, "0x%02x, ", b);
        text += buffer;
    }
    return text;
}

// Zero times gives an empty string.
std::string repeatText(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// Sections start after a 38-byte header, and sectionsEnd is one past the last offset, 57 + 1 = 58.
// One 64-byte config follows, and the compiled table runs four bytes past configsEnd.
TEST(Compile, SectionOffsetsAndEnds) {
    TimingTableDocument document = test::BuildSmallDocument(TimingBackend::None);
    PrepareCompile(document);
    EXPECT_EQ(document.headerVersion, kCurrentHeaderVersion);
    const std::array<std::uint16_t, 12> offsets{38, 43, 44, 45, 46, 47, 48, 53, 54, 55, 56, 57};
    EXPECT_EQ(document.sectionOffset, offsets);
    EXPECT_EQ(document.sectionLength[0], 5u);
    EXPECT_EQ(document.sectionLength[6], 5u);
    EXPECT_EQ(document.sectionsEnd, 58);
    EXPECT_EQ(document.configsEnd, 58 + 64);
    const auto table0 = CompileConfigurationTable(document);
    ASSERT_EQ(table0.size(), 58u + 64 + 4);
    // In the expected bytes, 0,58 matches sectionsEnd, 0,122 matches configsEnd (58 + 64), and the
    // last pair 0,38 matches the first section offset, each written high byte first.
    EXPECT_EQ(std::vector<std::uint8_t>(table0.begin(), table0.begin() + 16),
              (std::vector<std::uint8_t>{0, 58, 1, 0, 0, 122, 1, 1, 0, 0, 1, 1, 0, 0, 0, 38}));
    // High Speed video 1: one resolution, one rate 0x0516 with config 1
    EXPECT_EQ(std::vector<std::uint8_t>(table0.begin() + 38, table0.begin() + 43),
              (std::vector<std::uint8_t>{1, 1, 0x05, 0x16, 1}));

    // Header version 2 shrinks the config from 64 to 41 bytes, so configsEnd and the table size
    // both drop by 23.
    document.headerVersion = 2;
    PrepareCompile(document);
    EXPECT_EQ(document.configsEnd, 58 + 41);
    EXPECT_EQ(CompileConfigurationTable(document).size(), 58u + 41 + 4);
}

// With the config count at zero, configsEnd falls back to sectionsEnd, yet the compiled table
// still carries a full 64-byte config after byte 58.
TEST(Compile, EmptyConfigListStillWritesConfigOne) {
    TimingTableDocument document = test::BuildSmallDocument(TimingBackend::None);
    document.configCount = 0;
    document.config(1) = ConfigRecord{};
    PrepareCompile(document);
    EXPECT_EQ(document.configsEnd, document.sectionsEnd);
    const auto table0 = CompileConfigurationTable(document);
    ASSERT_EQ(table0.size(), 58u + 64 + 4);
    // Table numbers 0 compile to 9; everything else of the config is zero.
    EXPECT_EQ(table0[58 + 20], 9);
    EXPECT_EQ(table0[58 + 21], 9);
    EXPECT_EQ(table0[58], 0);
    EXPECT_EQ(table0[58 + 63], 0);
}

TEST(Compile, FrameRatesAreSortedByIntervalInTheDocumentToo) {
    TimingTableDocument document = test::BuildSmallDocument(TimingBackend::None);
    document.format(Speed::High, 1).frameRateCount[0] = 3;
    // rates refers to the document's own slots, so the checks after PrepareCompile see the
    // reorder. The intervals 0x0516, 0x1E84, 0x0A2C come out ascending, each keeping its config.
    auto rates = document.frameRateSlots(Speed::High, 1, 1);
    rates[0] = {0x0516, 1};
    rates[1] = {0x1E84, 2};
    rates[2] = {0x0A2C, 3};
    PrepareCompile(document);
    EXPECT_EQ(rates[1], (FrameRateEntry{0x0A2C, 3}));
    EXPECT_EQ(rates[2], (FrameRateEntry{0x1E84, 2}));
    const auto table0 = CompileConfigurationTable(document);
    // From offset 38 the layout is: resolution count 1, rate count 3, then each rate as interval
    // high byte, interval low byte and config number.
    EXPECT_EQ(std::vector<std::uint8_t>(table0.begin() + 38, table0.begin() + 49),
              (std::vector<std::uint8_t>{1, 3, 0x05, 0x16, 1, 0x0A, 0x2C, 3, 0x1E, 0x84, 2}));
}

// Config bytes 20, 21 and 41 hold the compiled initial, frame rate and iq table numbers. Fixed583
// counts iq 3 past both groups to 17 (9 + 3 + 2 + 3). Fixed694 keeps iq 7 and writes 0xFE for the
// no-table values, as Fixed583 does for kNoTableAlt, while Fixed471 copies kNoTable through
// unchanged.
TEST(Compile, ConfigTableNumbers) {
    struct Case {
        TimingBackend backend;
        std::uint8_t initial, frameRate, iq;
        std::uint8_t b20, b21, b41;
    };
    // Three initial tables and two frame rate tables.
    const Case cases[] = {
        {TimingBackend::None, 2, 1, 0, 11, 13, 0},
        {TimingBackend::Fixed471, 2, 1, kNoTable, 11, 13, kNoTable},
        {TimingBackend::Fixed471, 2, 1, 0, 11, 13, 0}, // as LoadDefaults leaves it
        {TimingBackend::Fixed694, kNoTable, kNoTableAlt, 7, 0xFE, 0xFE, 7},
        {TimingBackend::Fixed583, 3, 2, 3, 12, 14, 17},
        {TimingBackend::Fixed583, 3, 2, kNoTableAlt, 12, 14, 0xFE},
    };
    for (const Case& c : cases) {
        TimingTableDocument document = test::BuildSmallDocument(c.backend);
        document.initialTableCount = 3;
        document.frameRateTableCount = 2;
        document.config(1).initialTable = c.initial;
        document.config(1).frameRateTable = c.frameRate;
        document.config(1).iqTable = c.iq;
        PrepareCompile(document);
        const auto table0 = CompileConfigurationTable(document);
        EXPECT_EQ(table0[58 + 20], c.b20);
        EXPECT_EQ(table0[58 + 21], c.b21);
        EXPECT_EQ(table0[58 + 41], c.b41);
    }
}

// The expected text is built in order: the config table and 37 start writes as tokens; the
// sequence tables between the markers; 22 stop writes and a terminator; the reserved entries, info
// bytes and 0xaa rows; the initial and frame rate texts on their own lines; and last the inherit
// line, because inheritFromVga is set.
TEST(Compile, SingleTableTextLayout) {
    TimingTableDocument document = test::BuildSmallDocument(TimingBackend::Fixed694);
    test::SetTable(document, TableKind::SensorPowerControl, 0, "0xaa, 0xff, 0xff, 0xff, 0xff,");
    test::SetTable(document, TableKind::CommonHead, 0, "// head\r\n0xaa, 0xff, 0xff, 0xff, 0xff,");
    test::SetTable(document, TableKind::CommonTail, 0, "0xbb, 0x01, 0x02, 0xff, 0xff, 0xff, 0xff,");
    test::SetTable(document, TableKind::PowerDownSequence, 0,
                   "0x10, 0x00, 0xff, 0x00, /* 0xff, 0xff, 0xff, 0xff, */ 0xff, 0xff, 0xff, "
                   "0xff,");
    test::SetTable(document, TableKind::Initial, 0,
                   "0x01, 0x02, 0x03, 0x04, 0xff, 0xff, 0xff, 0xff,");
    test::SetTable(document, TableKind::FrameRate, 0, "0x80, 0xff, 0xff, 0xff, 0xff,");
    document.initialTableCount = 1;
    document.frameRateTableCount = 1;
    document.inheritFromVga = true;
    document.asicStart[0].value = 0x00;
    PrepareCompile(document);

    std::string expected;
    for (std::uint8_t b : CompileConfigurationTable(document))
        expected += tokens({b});
    for (std::size_t i = 0; i < 37; ++i) {
        const AsicRegisterWrite& e = document.asicStart[i];
        expected += tokens({e.addressHigh, e.addressLow, e.mask, e.value});
    }
    expected += "\r\n\r\n# start of sequence\r\n";
    expected += "0xaa, 0xff, 0xff, 0xff, 0xff,\r\n";
    expected += "// head\r\n0xaa, 0xff, 0xff, 0xff, 0xff,\r\n";
    expected += "0xbb, 0x01, 0x02, 0xff, 0xff, 0xff, 0xff,\r\n";
    // The power-down text keeps the terminator inside its comment but loses the real one at its
    // end, and the end marker follows on the same line.
    expected += "0x10, 0x00, 0xff, 0x00, /* 0xff, 0xff, 0xff, 0xff, */ ";
    expected += "# end of sequence\r\n\r\n";
    for (std::size_t i = 0; i < 22; ++i) {
        const AsicRegisterWrite& e = document.asicStop[i];
        expected += tokens({e.addressHigh, e.addressLow, e.mask, e.value});
    }
    expected += "0xff, 0xff, 0xff, 0xff, ";
    expected += repeatText("0xaa, 0xff, 0xff, 0xff, 0xff,", 4);
    expected += "0x36, 0x39, 0x34, 0x52, 0x30, 0x01, 0x20, 0x05, ";
    expected += repeatText("0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, ", 7);
    expected += "0xff, 0xff, 0xff, 0xff,\r\n";
    expected += "0x01, 0x02, 0x03, 0x04, 0xff, 0xff, 0xff, 0xff,\r\n";
    expected += "0x80, 0xff, 0xff, 0xff, 0xff,\r\n";
    expected += "\r\n# Inherit From VGA";
    EXPECT_EQ(WriteTimingTableText(document), expected);
}

// Each backend here except None writes eight info tokens between the reserved entries and the 0xaa
// rows. Fixed583 adds two iq tables, raising the count from 13 to 15 and ending the text with the
// second iq table. The stored count must match a recount of the text.
TEST(Compile, BackendInfoLinesAndIqTables) {
    struct Case {
        TimingBackend backend;
        std::string info;
        std::size_t tables;
    };
    const Case cases[] = {
        {TimingBackend::None, "", 13},
        {TimingBackend::Fixed694, "0x36, 0x39, 0x34, 0x52, 0x30, 0x01, 0x20, 0x05, ", 13},
        {TimingBackend::Fixed583, "0x35, 0x38, 0x33, 0x52, 0x30, 0x01, 0x30, 0x05, ", 15},
        {TimingBackend::Fixed471, "0x34, 0x37, 0x31, 0x52, 0x30, 0x01, 0x00, 0x01, ", 13},
    };
    for (const Case& c : cases) {
        TimingTableDocument document = test::BuildSampleDocument(c.backend);
        RecordingSink sink;
        DocumentSubEditors editors(document);
        ASSERT_TRUE(CompileTimingTable(document, editors, sink));
        const std::string& text = document.composite.texts[0];
        const std::string reserved = repeatText("0xaa, 0xff, 0xff, 0xff, 0xff,", 4);
        EXPECT_NE(text.find(reserved + c.info + "0xaa, 0xaa,"), std::string::npos);
        EXPECT_EQ(document.composite.tableSize[0], c.tables);
        EXPECT_EQ(CountTablesInText(text), c.tables);
        const std::string lastTable = c.backend == TimingBackend::Fixed583
                                          ? document.table(TableKind::Iq, 1).text
                                          : document.table(TableKind::FrameRate, 0).text;
        EXPECT_TRUE(text.ends_with("\r\n" + lastTable + "\r\n"));
    }
}

// A compile writes only the current slot, and only when the checks pass. With no Full speed
// formats the call fails and slot 1 keeps its text; once the checks pass, slot 1 gets the new text
// and 13 tables while slot 0 is left alone.
TEST(Compile, WritesTheCurrentCompositeSlotOnlyWhenTheChecksPass) {
    TimingTableDocument document = test::BuildSampleDocument(TimingBackend::Fixed471);
    document.composite.count = 2;
    document.composite.current = 1;
    document.composite.texts = {"first", "second"};
    document.speed(Speed::Full).formatCount = 0;
    RecordingSink sink;
    DocumentSubEditors editors(document);
    EXPECT_FALSE(CompileTimingTable(document, editors, sink));
    EXPECT_EQ(document.composite.texts[1], "second");
    EXPECT_EQ(document.headerVersion, kCurrentHeaderVersion); // the sample sets it
    document.speed(Speed::Full).formatCount = 1;
    EXPECT_TRUE(CompileTimingTable(document, editors, sink));
    EXPECT_EQ(document.composite.texts[0], "first");
    EXPECT_TRUE(document.composite.texts[1].starts_with("0x00, "));
    EXPECT_EQ(document.composite.tableSize[1], 13u);
}

} // namespace
} // namespace tindrel
