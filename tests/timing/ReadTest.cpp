/*
 * Tests how timing table text and device directory streams are read back into a
 * TimingTableDocument. Most tests build a sample document, compile it with the local compile
 * helper, sometimes edit the text, then read it with ReadTimingTableText or DecodeTimingTable and
 * compare the result with the original. streamText builds synthetic texts from a compiled
 * configuration table with patched config bytes, a fixed sequence section, a backend info line and
 * the given command tables. directoryOf builds the directory form that DecodeTimingTable reads
 * with StreamForm::Directory. TextToBytes, FindTableEnd and SkipSeparators are also tested alone,
 * and every message is collected in a RecordingSink and compared as exact strings.
 */
#include "SampleDocument.h"
#include "support/RecordingSink.h"
#include "timing/AsicDefaults.h"
#include "timing/CommandTable.h"
#include "timing/StreamLayout.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingDecoder.h"
#include "timing/TimingText.h"
#include "timing/TimingTextReader.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

namespace tindrel {
namespace {

using test::ConfigLayout;
using test::RecordingSink;

// Compiles the document in place and returns the first composite text. A failed compile shows up
// as a test failure that prints the sink's messages, but the text is returned anyway. Callers that
// ignore the result still get the document as the compile left it.
std::string compile(TimingTableDocument& document) {
    RecordingSink sink;
    DocumentSubEditors editors(document);
    EXPECT_TRUE(CompileTimingTable(document, editors, sink))
        << ::testing::PrintToString(sink.messages);
    // Relies on a successful compile having filled composite.texts with at least one text.
    return document.composite.texts[0];
}

TEST(ReadTimingTableText, RoundTripPerBackendAndConfigLayout) {
    for (TimingBackend backend : {TimingBackend::None, TimingBackend::Fixed694,
                                  TimingBackend::Fixed583, TimingBackend::Fixed471}) {
        for (ConfigLayout layout : {ConfigLayout::Short41, ConfigLayout::Long64}) {
            // Folds both loop values into one number, backend times ten plus layout, so a failure
            // shows which pair it came from.
            SCOPED_TRACE(static_cast<int>(backend) * 10 + static_cast<int>(layout));
            TimingTableDocument original = test::BuildSampleDocument(backend, layout);
            // For these two backends, ASIC start entry 3 and stop entry 1 get explicit values, and
            // the round trip must carry them back.
            if (backend == TimingBackend::Fixed694 || backend == TimingBackend::Fixed583) {
                original.asicStart[3].value = 0x5C;
                original.asicStop[1].value = 0x00;
            }
            const std::string text = compile(original);

            // The document is read fresh for the same backend, so nothing from the original can
            // leak into it.
            TimingTableDocument read(backend);
            RecordingSink sink;
            ASSERT_TRUE(ReadTimingTableText(text, DecodeMode::Editor, read, sink));

            // The expectation starts as a copy of the original. Only the parts the reader is known
            // to render differently are then adjusted.
            TimingTableDocument expected = original;
            // The power down sequence reads back without the trailing comma that the sample text
            // has.
            expected.table(TableKind::PowerDownSequence).text =
                "0x10, 0x00, 0x01, 0x00, 0xff, 0xff, 0xff, 0xff";
            if (backend == TimingBackend::None) {
                // Backend 0 writes no backend info: the reader says so.
                EXPECT_EQ(sink.messages, std::vector<std::string>{
                                             "The File Does Not Have Backend Info. !! The ASIC "
                                             "Settings Will Be Cleared !!"});
                // A missing backend info line makes the reader ask for an ASIC reset, so the
                // expected document records that request too.
                expected.asicResetRequested = true;
            } else {
                // front() runs only when the expectation fails, and then the vector is non-empty.
                EXPECT_TRUE(sink.messages.empty()) << sink.messages.front();
            }
            // The composite texts are copied over, so the equality below judges only what the
            // reader decoded.
            read.composite = original.composite;
            EXPECT_TRUE(read == expected);
            // These texts are compared one by one as well, so a failure names the table whose text
            // differs.
            for (TableKind kind : {TableKind::SensorPowerControl, TableKind::CommonHead,
                                   TableKind::CommonTail, TableKind::PowerDownSequence}) {
                EXPECT_EQ(read.table(kind).text, expected.table(kind).text);
            }
            EXPECT_EQ(read.table(TableKind::Initial, 0).text,
                      original.table(TableKind::Initial, 0).text);
            // Recompiling the read document must give the same text byte for byte, which closes
            // the round trip.
            EXPECT_EQ(compile(read), text);
        }
    }
}

// A text with one High Speed and one Full Speed format whose configs name the given initial
// and frame rate tables, followed by `tables` command tables.
struct ConfigBytes {
    // Each value is stored as one byte at its offset in the config record. The cases use 0xFE and
    // 0xFF where a config names no table.
    int initial;   // byte 20
    int frameRate; // byte 21
    int iq = 0;    // byte 41 of the long layout
};

// Builds the document's configuration table, pads it to hold every config record, patches the
// table numbers into the records and writes every byte as a "0x%02x, " token. After that come the
// fixed sequence section, four one-item tables, the backend info line and then each table on its
// own line.
std::string streamText(std::uint16_t version, const std::vector<ConfigBytes>& configs,
                       const std::string& backendInfo, const std::vector<std::string>& tables) {
    TimingTableDocument document = test::BuildSmallDocument(TimingBackend::None);
    document.headerVersion = version;
    document.configCount = configs.size();
    PrepareCompile(document);
    auto table0 = CompileConfigurationTable(document);
    // A header version of 2 is sized as the current version, the same way the reader treats it in
    // HeaderVersionTwoReadsAsTheCurrentVersion.
    const std::size_t size =
        ConfigSize(document.headerVersion == 2 ? kCurrentHeaderVersion : document.headerVersion);
    // The compiler writes the document's capacity of configs at most: a stream with more repeats
    // the last record before the terminator.
    const std::size_t terminatorAt = table0.size() - 4;
    const std::vector<std::uint8_t> last(table0.begin() + terminatorAt - size,
                                         table0.begin() + terminatorAt);
    // Copies of the last record go in before the terminator until there is room for every
    // requested config. For example, 300 configs need sectionsEnd + 300 × size + 4 bytes in all.
    while (table0.size() < document.sectionsEnd + configs.size() * size + 4)
        table0.insert(table0.end() - 4, last.begin(), last.end());
    for (std::size_t n = 0; n < configs.size(); ++n) {
        // Config n's record starts at sectionsEnd + n × size, counting from n = 0.
        const std::size_t at = document.sectionsEnd + n * size;
        table0[at + 20] = static_cast<std::uint8_t>(configs[n].initial);
        table0[at + 21] = static_cast<std::uint8_t>(configs[n].frameRate);
        // Only the long record layout has byte 41, so the IQ value is dropped for the short
        // layout.
        if (size == kLongConfigSize)
            table0[at + 41] = static_cast<std::uint8_t>(configs[n].iq);
    }
    std::string text;
    // Each token is six characters plus the terminating NUL, so eight bytes are enough.
    char token[8];
    for (std::uint8_t b : table0) {
        std::snprintf(token, sizeof token, "0x%02x, ", b);
        text += token;
    }
    // Fixed text with the two marker lines, which the reader uses to find the sequence section.
    text += "\r\n\r\n# start of sequence\r\n0xaa, 0xff, 0xff, 0xff, 0xff,\r\n0xaa, 0xff, 0xff, "
            "0xff, 0xff,\r\n0xaa, 0xff, 0xff, 0xff, 0xff,\r\n0xaa, # end of sequence\r\n\r\n"
            "0xff, 0xff, 0xff, 0xff, ";
    // Four tables of one item each, the same four single-byte tables that directoryOf places
    // before the backend signature.
    for (int i = 0; i < 4; ++i)
        text += "0xaa, 0xff, 0xff, 0xff, 0xff,";
    text += backendInfo + "\r\n";
    for (const std::string& table : tables)
        text += table + "\r\n";
    return text;
}

// A backend info line with one item and a terminator. BackendInfoMessagesInBothModes expects this
// to read as a file without backend info.
const std::string kNoInfo = "0xaa, 0xff, 0xff, 0xff, 0xff,";

// Appends 56 filler bytes and a terminator to the signature tokens. An 8-byte signature then gives
// 64 bytes in all, the length that directoryOf pads its signature table to.
std::string info(const char* signature) {
    std::string text = signature;
    for (int i = 0; i < 56; ++i)
        text += "0xaa, ";
    return text + "0xff, 0xff, 0xff, 0xff,";
}

TEST(ReadTimingTableText, TableCountsFromTheConfigs) {
    const std::vector<std::string> tables = {
        "0x01, 0x00, 0x00, 0x01, 0xff, 0xff, 0xff, 0xff,",
        "0x01, 0x00, 0x00, 0x02, 0xff, 0xff, 0xff, 0xff,",
        "0x01, 0x00, 0x00, 0x03, 0xff, 0xff, 0xff, 0xff,",
        "0x01, 0x00, 0x00, 0x04, 0xff, 0xff, 0xff, 0xff,",
    };
    // Each case lists the configs to write, the table counts the reader must derive and the table
    // numbers it must store for config 1.
    struct Case {
        std::vector<ConfigBytes> configs;
        std::size_t initial, frameRate;
        std::uint8_t firstInitial, firstFrameRate;
    };
    // Table numbers start at 10. In the first case, initial tables 10 to 12 make three, so 13 is
    // frame rate table 1. In the second case, no config names an initial table, so 10 and 11
    // become frame rate tables 1 and 2.
    const Case cases[] = {
        // initial tables 1 and 3, frame rate table 1 (table numbers 10, 12 and 13)
        {{{10, 13}, {12, 13}}, 3, 1, 1, 1},
        // no initial table: the following tables are frame rate tables
        {{{0xFE, 10}, {0xFF, 11}}, 0, 2, kNoTable, 1},
        // "Disuse" does not count as a table
        {{{10, 0xFE}, {10, 11}}, 1, 1, 1, kNoTable},
    };
    for (const Case& c : cases) {
        TimingTableDocument document(TimingBackend::Fixed471);
        RecordingSink sink;
        // Version 0x0100, a backend info line that holds only filler, and the four distinct tables
        // after it.
        ASSERT_TRUE(ReadTimingTableText(streamText(0x0100, c.configs, info(""), tables),
                                        DecodeMode::Editor, document, sink));
        EXPECT_EQ(document.initialTableCount, c.initial);
        EXPECT_EQ(document.frameRateTableCount, c.frameRate);
        EXPECT_EQ(document.config(1).initialTable, c.firstInitial);
        EXPECT_EQ(document.config(1).frameRateTable, c.firstFrameRate);
        // Initial tables take the first texts after the backend info in stream order, and frame
        // rate tables take the ones after them.
        for (std::size_t i = 0; i < c.initial; ++i)
            EXPECT_EQ(document.table(TableKind::Initial, i).text, tables[i]);
        for (std::size_t i = 0; i < c.frameRate; ++i) {
            EXPECT_EQ(document.table(TableKind::FrameRate, i).text, tables[c.initial + i]);
            // The fourth byte of each table text is its 1-based position in the list, so frame
            // rate table i must hold c.initial + i + 1. For example, with 3 initial tables, frame
            // rate table 0 holds 4.
            EXPECT_EQ(document.table(TableKind::FrameRate, i).bytes[3], c.initial + i + 1);
        }
    }
}

TEST(ReadTimingTableText, WithoutMarkersTheGrammarFindsTheTexts) {
    for (TimingBackend backend :
         {TimingBackend::Fixed694, TimingBackend::Fixed583, TimingBackend::Fixed471}) {
        TimingTableDocument document = test::BuildSmallDocument(backend);
        test::SetTable(document, TableKind::SensorPowerControl, 0,
                       "0x10, 0x61, 0x01, 0x01, 0xff, 0xff, 0xff, 0xff,");
        test::SetTable(document, TableKind::CommonHead, 0, "0xaa, 0xff, 0xff, 0xff, 0xff,");
        test::SetTable(document, TableKind::CommonTail, 0,
                       "0xbb, 0x01, 0x02, 0xff, 0xff, 0xff, 0xff,");
        test::SetTable(document, TableKind::PowerDownSequence, 0,
                       "0x10, 0x00, 0x01, 0x00, 0xff, 0xff, 0xff, 0xff,");
        test::SetTable(document, TableKind::Initial, 0,
                       "0x01, 0x02, 0x03, 0x04, 0xff, 0xff, 0xff, 0xff,");
        test::SetTable(document, TableKind::FrameRate, 0, "0x80, 0xff, 0xff, 0xff, 0xff,");
        document.initialTableCount = 1;
        document.frameRateTableCount = 1;
        std::string text = compile(document);
        // Both marker lines are removed, so the reader must find the section boundaries from the
        // command grammar alone.
        for (const std::string marker : {"# start of sequence\r\n", "# end of sequence\r\n"})
            text.erase(text.find(marker), marker.size());

        TimingTableDocument read(backend);
        RecordingSink sink;
        ASSERT_TRUE(ReadTimingTableText(text, DecodeMode::Editor, read, sink));
        for (TableKind kind : {TableKind::SensorPowerControl, TableKind::CommonHead,
                               TableKind::CommonTail, TableKind::Initial, TableKind::FrameRate})
            EXPECT_EQ(read.table(kind).text, document.table(kind).text);
        // The line break that followed the marker line stays in the text.
        EXPECT_EQ(read.table(TableKind::PowerDownSequence).text,
                  "0x10, 0x00, 0x01, 0x00, \r\n0xff, 0xff, 0xff, 0xff");
        // Although the text keeps a line break, the bytes decoded from it equal the original's.
        EXPECT_TRUE(std::ranges::equal(read.table(TableKind::PowerDownSequence).bytes,
                                       document.table(TableKind::PowerDownSequence).bytes));
    }
}

TEST(ReadTimingTableText, IqTableCountsOnBackend2) {
    const std::string k583 =
        info("0x35, 0x38, 0x33, 0x52, 0x30, 0x01, 0x30, 0x05, "); // this backend's info
    std::vector<std::string> tables;
    // Six tables whose fourth bytes are 1 to 6, so each position in the stream can be recognised.
    for (int i = 1; i <= 6; ++i)
        tables.push_back("0x01, 0x00, 0x00, 0x0" + std::to_string(i) + ", 0xff, 0xff, 0xff, 0xff,");
    struct Case {
        std::vector<ConfigBytes> configs;
        std::size_t iqCount;
        std::vector<std::uint8_t> iqTables; // per config
    };
    // In the first case, IQ numbers start after initial tables 10 and 11 and frame rate table 12,
    // so 13 and 14 become IQ tables 1 and 2.
    const Case cases[] = {
        // two initial tables (10, 11), one frame rate table (12), IQ tables 13 and 14
        {{{10, 12, 13}, {11, 12, 14}}, 2, {1, 2}},
        // no IQ table named: each takes its initial table's number
        {{{10, 12, 0xFE}, {11, 12, 0xFF}}, 2, {1, 2}},
        {{{10, 12, 0xFE}, {0xFE, 12, 0xFE}}, 1, {1, kNoTable}},
        {{{10, 12, 14}, {0xFF, 12, 0xFF}}, 2, {2, kNoTableAlt}},
    };
    for (const Case& c : cases) {
        TimingTableDocument document(TimingBackend::Fixed583);
        RecordingSink sink;
        ASSERT_TRUE(ReadTimingTableText(streamText(0x0100, c.configs, k583, tables),
                                        DecodeMode::Editor, document, sink));
        // The signature matches the document's backend, so the read reports nothing.
        EXPECT_TRUE(sink.messages.empty());
        EXPECT_EQ(document.iqTableCount, c.iqCount);
        for (std::size_t n = 0; n < c.iqTables.size(); ++n)
            EXPECT_EQ(document.config(n + 1).iqTable, c.iqTables[n]);
        // The IQ tables follow the initial and frame rate tables.
        const std::size_t before = document.initialTableCount + document.frameRateTableCount;
        for (std::size_t i = 0; i < c.iqCount; ++i)
            EXPECT_EQ(document.table(TableKind::Iq, i).text, tables[before + i]);
    }
}

// A text with fewer ASIC start entries than the backend's list: its "# start of sequence" line
// says where the sensor power control table begins, for its bytes as for its text, although the
// table's first item would pass for one more entry.
TEST(ReadTimingTableText, StartOfSequenceEndsTheAsicStartEntries) {
    TimingTableDocument sample = test::BuildSampleDocument(TimingBackend::Fixed583);
    std::string text = compile(sample);
    const std::size_t marker = text.find("# start of sequence");
    // The blank line before the marker ends the ASIC start entries.
    const std::size_t entriesEnd = text.rfind("\r\n\r\n", marker);
    std::size_t lastEntry = entriesEnd;
    // Walks back over four tokens, so the erase removes exactly the last 4-byte start entry.
    for (int token = 0; token < 4; ++token)
        lastEntry = text.rfind("0x", lastEntry - 1);
    text.erase(lastEntry, entriesEnd - lastEntry);

    TimingTableDocument document(TimingBackend::Fixed583);
    RecordingSink sink;
    ASSERT_TRUE(ReadTimingTableText(text, DecodeMode::Editor, document, sink));
    const auto expected = sample.table(TableKind::SensorPowerControl);
    const auto read = document.table(TableKind::SensorPowerControl);
    ASSERT_EQ(read.bytes[0], 0x10); // an item that could be taken for an ASIC entry
    // Only the expected bytes are compared, as a prefix of the read buffer.
    EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.end(), read.bytes.begin()));
    EXPECT_EQ(read.text, expected.text);
}

TEST(ReadTimingTableText, ConfigSpeedsAndCountFromTheSections) {
    TimingTableDocument sample = test::BuildSampleDocument(TimingBackend::Fixed471);
    // config 3 is named at High Speed and at Full Speed too; config 9 only at Full Speed
    sample.speed(Speed::Full).formats[0].frameRateCount[0] = 2;
    sample.frameRateSlots(Speed::Full, 1, 1)[1] = {0x1E84, 3};
    sample.speed(Speed::Full).formats[0].stillCount = 1;
    sample.speed(Speed::Full).formats[0].stillConfig[0] = 9;
    const std::string text = compile(sample);
    TimingTableDocument document(TimingBackend::Fixed471);
    RecordingSink sink;
    ASSERT_TRUE(ReadTimingTableText(text, DecodeMode::Editor, document, sink));
    // Index 0 is config 1, named only at High Speed. Config 3 (index 2), named at both speeds, is
    // expected as 0.
    EXPECT_EQ(document.configIsHighSpeed[0], 1);
    EXPECT_EQ(document.configIsHighSpeed[2], 0);
    EXPECT_EQ(document.configIsHighSpeed[5], 0);
    EXPECT_EQ(document.configIsHighSpeed[8], 0);
    EXPECT_EQ(document.configCount, 9u); // the largest number the sections name
    // Config 9 is named only by a section, so its record reads as a default ConfigRecord.
    EXPECT_EQ(document.config(9), ConfigRecord{});
}

TEST(ReadTimingTableText, StreamsThatEndEarlyReadAsFarAsTheyGo) {
    const TimingTableDocument sample = test::BuildSampleDocument(TimingBackend::Fixed694);
    TimingTableDocument reference = sample;
    const std::string text = compile(reference);
    // Positions of the first occurrence of each token pair, used as cut points.
    const std::size_t afterTable0 = text.find("0x10, 0x61");
    const std::size_t afterHead = text.find("0xaa, 0x83");
    // Each cut keeps the whole configuration table, so the config and initial table counts must
    // hold whatever follows the cut.
    for (std::size_t cut : {afterTable0, afterHead, text.size() - 30}) {
        TimingTableDocument document(TimingBackend::Fixed694);
        RecordingSink sink;
        EXPECT_TRUE(ReadTimingTableText(text.substr(0, cut), DecodeMode::Editor, document, sink))
            << cut << ::testing::PrintToString(sink.messages);
        EXPECT_EQ(document.configCount, 6u);
        EXPECT_EQ(document.initialTableCount, 2u);
        EXPECT_EQ(document.config(6), sample.config(6));
    }
    // Configs that name more tables than the stream holds.
    TimingTableDocument document(TimingBackend::None);
    RecordingSink sink;
    // One config that names initial table 250 and frame rate table 251, with no tables in the
    // stream.
    EXPECT_TRUE(ReadTimingTableText(streamText(0x0100, {{250, 251}}, info(""), {}),
                                    DecodeMode::Editor, document, sink));
    // Tables are numbered from 10, so 250 − 10 + 1 = 241 initial tables are needed, and 251 is the
    // first frame rate table after them.
    EXPECT_EQ(document.initialTableCount, 241u);
    EXPECT_EQ(document.frameRateTableCount, 1u);
    // Those tables read as empty, which is how the file will hold them once saved.
    for (std::size_t i : {0u, 240u}) {
        const auto table = document.table(TableKind::Initial, i);
        EXPECT_EQ(table.text, "0xff, 0xff, 0xff, 0xff,");
        // The bytes of a missing table begin with the terminator.
        EXPECT_TRUE(IsTerminatorAt(table.bytes, 0));
    }
}

TEST(ReadTimingTableText, HeaderVersionTwoReadsAsTheCurrentVersion) {
    TimingTableDocument document(TimingBackend::None);
    RecordingSink sink;
    ASSERT_TRUE(ReadTimingTableText(streamText(2, {{10, 11}}, info(""), {}), DecodeMode::Editor,
                                    document, sink));
    // Version 2 is stored as kCurrentHeaderVersion, not as 2.
    EXPECT_EQ(document.headerVersion, kCurrentHeaderVersion);
    EXPECT_EQ(document.config(1).initialTable, 1);
    PrepareCompile(document);
    // After the read, recompiling writes 0x01 and 0x00 into bytes 2 and 3 of the configuration
    // table.
    EXPECT_EQ(CompileConfigurationTable(document)[3], 0x00);
    EXPECT_EQ(CompileConfigurationTable(document)[2], 0x01);
}

TEST(ReadTimingTableText, BackendInfoMessagesInBothModes) {
    const std::string k694 = "0x36, 0x39, 0x34, 0x52, 0x30, 0x01, 0x20, 0x05, ";
    const std::string k583 = "0x35, 0x38, 0x33, 0x52, 0x30, 0x01, 0x30, 0x05, ";
    const std::string k471 = "0x34, 0x37, 0x31, 0x52, 0x30, 0x01, 0x00, 0x01, ";
    const char* noInfoEditor =
        "The File Does Not Have Backend Info. !! The ASIC Settings Will Be Cleared !!";
    const char* foreignEditor =
        "The File Is Not For This Backend !! The ASIC Settings Will Be Cleared !!";
    struct Case {
        TimingBackend backend;
        std::string info;
        const char* editorMessage;
        const char* engineMessage;
    };
    // Both a one-item info line and an info line with no signature count as missing backend info.
    // A signature from another backend gives the foreign message, except in the last two cases,
    // which expect no message.
    const Case cases[] = {
        {TimingBackend::Fixed694, kNoInfo, noInfoEditor, "The File Does Not Have Backend Info. !!"},
        {TimingBackend::Fixed694, info(""), noInfoEditor,
         "The File Does Not Have Backend Info. !!"},
        {TimingBackend::Fixed583, info(k694.c_str()), foreignEditor,
         "The File Is Not For This Backend !!"},
        {TimingBackend::Fixed471, info(k583.c_str()), foreignEditor,
         "The File Is Not For This Backend !!"},
        {TimingBackend::Fixed694, info(k694.c_str()), nullptr, nullptr},
        {TimingBackend::Fixed583, info(k471.c_str()), nullptr, nullptr},
        {TimingBackend::None, info(k471.c_str()), nullptr, nullptr},
    };
    const std::string table = "0x01, 0x00, 0x00, 0x01, 0xff, 0xff, 0xff, 0xff,";
    for (const Case& c : cases) {
        // One config naming initial table 10 and frame rate table 11, followed by two copies of
        // the same table.
        const std::string text = streamText(0x0100, {{10, 11}}, c.info, {table, table});
        for (DecodeMode mode : {DecodeMode::Editor, DecodeMode::BurnEngine}) {
            SCOPED_TRACE(c.info.substr(0, 8) + std::to_string(static_cast<int>(c.backend)));
            TimingTableDocument document(c.backend);
            RecordingSink sink;
            const bool ok = ReadTimingTableText(text, mode, document, sink);
            // Each case has a separate expected message for each mode. nullptr means the read must
            // succeed silently.
            const char* expected = mode == DecodeMode::Editor ? c.editorMessage : c.engineMessage;
            if (expected == nullptr) {
                EXPECT_TRUE(ok);
                EXPECT_TRUE(sink.messages.empty());
            } else {
                // The same condition lets an editor read go on with a message, but fails a burn
                // engine read.
                EXPECT_EQ(ok, mode == DecodeMode::Editor);
                EXPECT_EQ(sink.messages, std::vector<std::string>{expected});
            }
            // Whatever the backend info, the tables after it are found.
            if (ok) {
                EXPECT_EQ(document.initialTableCount, 1u);
                EXPECT_EQ(document.table(TableKind::Initial, 0).bytes[3], 1);
                // Burn engine reads keep no texts, so the frame rate table's text is empty there.
                EXPECT_EQ(document.table(TableKind::FrameRate, 0).text,
                          mode == DecodeMode::Editor ? table : "");
                // The ASIC reset is requested exactly when a backend info message was given.
                EXPECT_EQ(document.asicResetRequested, expected != nullptr);
            } else {
                // cleared as by New
                EXPECT_EQ(document.speed(Speed::High).formatCount, 0);
                EXPECT_EQ(document.configCount, 0u);
                EXPECT_EQ(document.initialTableCount, 0u);
            }
        }
    }
}

TEST(ReadTimingTableText, NotATimingTableLeavesTheDocumentUntouched) {
    const TimingTableDocument sample = test::BuildSampleDocument(TimingBackend::Fixed694);
    TimingTableDocument reference = sample;
    const std::string good = compile(reference);
    // The first 38 tokens of six characters each.
    const std::string header = good.substr(0, 38 * 6);
    // The cases are an empty text, a short start, a format count above 3, 0x27 in token 15 where
    // the first section is expected at 38, and section data cut off after the header.
    const std::vector<std::string> texts = {
        "",
        "0x00, 0x3a, 0x01, 0x00,",
        // a format count above 3
        "0x00, 0x3a, 0x01, 0x00, 0x00, 0x7a, 0x04," + good.substr(7 * 6),
        // the first section not at 38
        good.substr(0, 15 * 6) + "0x27, " + good.substr(16 * 6),
        // the sections run past the stream
        header + "0x01, 0xff, ",
    };
    for (const std::string& text : texts) {
        TimingTableDocument document = sample;
        RecordingSink sink;
        EXPECT_FALSE(ReadTimingTableText(text, DecodeMode::Editor, document, sink));
        EXPECT_EQ(sink.messages,
                  std::vector<std::string>{"This File Is Not Timing Table Structure !!"});
        // Every refusal must leave the document equal to its starting copy.
        EXPECT_TRUE(document == sample);
    }
}

// Untrusted texts: byte values changed and streams cut anywhere either read as far as they go or
// are refused with the document left as it was; the sanitizers watch every buffer on the way.
TEST(ReadTimingTableText, MutatedTextsReadOrLeaveTheDocumentUntouched) {
    const TimingTableDocument sample = test::BuildSampleDocument(TimingBackend::Fixed694);
    TimingTableDocument reference = sample;
    const std::string good = compile(reference);
    constexpr std::size_t kToken = 6; // "0x%02x, "
    // Only tokens on the first line are counted, so the changes land in the bytes before the first
    // line break.
    const std::size_t tokens = good.find("\r\n") / kToken;
    // The seed is fixed, so every run mutates the same tokens and a failing round can be repeated.
    std::mt19937 random(1234);
    int refused = 0;
    for (int round = 0; round < 60; ++round) {
        std::string text = good;
        // Each round makes 1 to 4 changes, cycling with the round number.
        for (int change = 0; change < 1 + round % 4; ++change) {
            // The value is evaluated as (random() % tokens) × kToken, so each change starts
            // exactly at a token.
            const std::size_t at = random() % tokens * kToken;
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned>(random() % 256));
            // Only the four characters "0x" plus two digits are replaced, so the ", " separator
            // stays in place.
            text.replace(at, 4, hex);
        }
        // Every third round also cuts the text at a random length.
        if (round % 3 == 0)
            text.resize(random() % text.size());
        for (DecodeMode mode : {DecodeMode::Editor, DecodeMode::BurnEngine}) {
            TimingTableDocument document = sample;
            RecordingSink sink;
            // Only refusals reported as not a timing table are checked for an untouched document.
            // Other failures are allowed to pass.
            if (!ReadTimingTableText(text, mode, document, sink) && !sink.messages.empty() &&
                sink.messages.back() == "This File Is Not Timing Table Structure !!") {
                ++refused;
                EXPECT_TRUE(document == sample) << "round " << round;
            }
        }
    }
    // At least one of the 120 reads must be refused, or the untouched-document check would never
    // have run.
    EXPECT_GT(refused, 0);
}

TEST(ReadTimingTableText, TablesLongerThanTheirBufferAreCut) {
    std::string big;
    // 300 items of 4 bytes plus the 4-byte terminator give the 1204 bytes described below.
    for (int i = 0; i < 300; ++i)
        big += "0x01, 0x02, 0x03, 0x04, ";
    big += "0xff, 0xff, 0xff, 0xff,";
    // one initial table and one frame rate table of 1204 bytes
    const std::string text =
        streamText(0x0100, {{10, 11}}, info("0x34, 0x37, 0x31, 0x52, 0x30, 0x01, 0x00, 0x01, "),
                   {"0xaa, " + kNoInfo, big});
    TimingTableDocument document(TimingBackend::None);
    RecordingSink sink;
    // The big table is read in burn engine mode with a 471 signature on a document of backend
    // None.
    ASSERT_TRUE(ReadTimingTableText(text, DecodeMode::BurnEngine, document, sink));
    const auto bytes = document.table(TableKind::FrameRate, 0).bytes;
    // Item 255 starts at byte 255 × 4 = 1020, so bytes 1020 to 1023 must still hold that item's
    // 0x01 to 0x04.
    EXPECT_EQ(bytes[1020], 0x01);
    EXPECT_EQ(bytes[1023], 0x04);
}

// A power down sequence that fills its table, whole or cut inside its last item as a read cuts
// it: the ASIC stop entries follow it at once, and the tables after them keep their places.
TEST(ReadTimingTableText, StopEntriesAfterAFullPowerDownSequence) {
    std::string items;
    // N − 2 items, where N is the table's capacity in 4-byte units.
    for (std::size_t k = 0; k < TableCapacity(TableKind::PowerDownSequence) / 4 - 2; ++k)
        items += "0x10, 0x00, 0x00, 0x00, ";
    // The first text is N − 1 items plus the terminator, exactly 4N bytes. The second is one byte,
    // the N − 2 items and three bytes of one more item, with no terminator.
    const std::string sequences[] = {
        items + "0x10, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff,",
        "0xaa, " + items + "0x10, 0x00, 0x00,",
    };
    for (TimingBackend backend : {TimingBackend::Fixed694, TimingBackend::Fixed583}) {
        for (const std::string& sequence : sequences) {
            // The second factor is the sequence's index in the array.
            SCOPED_TRACE(static_cast<int>(backend) * 10 + (&sequence - sequences));
            TimingTableDocument original = test::BuildSampleDocument(backend);
            // Stop entry 1 is set to 0x00 before compiling, so the read must carry that value
            // back.
            original.asicStop[1].value = 0x00;
            original.table(TableKind::PowerDownSequence).text = sequence;
            const std::string text = compile(original);

            TimingTableDocument read(backend);
            RecordingSink sink;
            ASSERT_TRUE(ReadTimingTableText(text, DecodeMode::Editor, read, sink));
            EXPECT_EQ(read.asicStop, original.asicStop);
            // Counts and bytes of every table after the stop entries must match, which shows that
            // the tables kept their positions.
            for (TableKind kind : {TableKind::Initial, TableKind::FrameRate, TableKind::Iq}) {
                ASSERT_EQ(read.tableCount(kind), original.tableCount(kind));
                for (std::size_t i = 0; i < original.tableCount(kind); ++i)
                    EXPECT_TRUE(std::ranges::equal(read.table(kind, i).bytes,
                                                   original.table(kind, i).bytes))
                        << static_cast<int>(kind) << " " << i;
            }
        }
    }
}

TEST(ReadTimingTableText, ManyConfigsStopAtTheCapacity) {
    // 300 configs, all naming initial table 10 and frame rate table 11.
    std::vector<ConfigBytes> configs(300, {10, 11});
    // Header version 3 decides the record size through ConfigSize.
    const std::string text = streamText(3, configs, info(""), {});
    TimingTableDocument document(TimingBackend::None);
    RecordingSink sink;
    EXPECT_TRUE(ReadTimingTableText(text, DecodeMode::Editor, document, sink));
    // Config 256 is still read with its table number.
    EXPECT_EQ(document.config(256).initialTable, 1);
    // The sections name config 1 only; the others stay in the list, as the file holds them.
    EXPECT_EQ(document.configCount, kConfigCapacity);
}

TEST(ReadTimingTableText, InheritFromVgaMarkerAndCommentErrors) {
    TimingTableDocument sample = test::BuildSampleDocument(TimingBackend::Fixed694);
    sample.inheritFromVga = true;
    const std::string text = compile(sample);
    TimingTableDocument document(TimingBackend::Fixed694);
    RecordingSink sink;
    ASSERT_TRUE(ReadTimingTableText(text, DecodeMode::Editor, document, sink));
    // An editor read keeps the inherit marker.
    EXPECT_TRUE(document.inheritFromVga);

    TimingTableDocument engine(TimingBackend::Fixed694);
    ASSERT_TRUE(ReadTimingTableText(text, DecodeMode::BurnEngine, engine, sink));
    // A burn engine read of the same text neither sets the marker nor keeps texts.
    EXPECT_FALSE(engine.inheritFromVga);
    EXPECT_TRUE(engine.table(TableKind::Initial, 0).text.empty());

    // Past a broken comment the editor could not tell which texts Save All would write: it
    // refuses the file and keeps its document. A read for the tables alone takes the bytes as far
    // as they go, without texts.
    const std::string broken = text + "\r\n/* never closed";
    TimingTableDocument kept = sample;
    EXPECT_FALSE(ReadTimingTableTextToEdit(broken, kept, sink));
    // The sink is shared with the two reads above, so this also checks that they left no messages.
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Syntax error:miss */"});
    EXPECT_EQ(kept, sample);
    TimingTableDocument read(TimingBackend::Fixed694);
    ASSERT_TRUE(ReadTimingTableText(broken, DecodeMode::Editor, read, sink));
    EXPECT_EQ(read.initialTableCount, 2u);
    // The plain read takes the tables as bytes but leaves their texts empty.
    EXPECT_TRUE(read.table(TableKind::Initial, 0).text.empty());
}

// A comment that opens among the ASIC start entries and closes inside the sensor power control
// table: that table's text alone would give other bytes than the file does, so the editor keeps
// its document.
TEST(ReadTimingTableText, ACommentAcrossTablesLeavesTheDocument) {
    TimingTableDocument sample = test::BuildSampleDocument(TimingBackend::Fixed694);
    std::string text = compile(sample);
    const std::string marker = "# start of sequence\r\n";
    const std::size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos);
    // The comment is closed after the table's first "0x10" token. This insertion comes first
    // because its position lies after the marker, so it stays valid when the opening goes in
    // before it.
    text.insert(text.find("0x10, 0x61", at) + 4, " */");
    // The comment opens just before the marker line, among the ASIC start entries.
    text.insert(at, "/* ");
    TimingTableDocument kept = sample;
    RecordingSink sink;
    EXPECT_FALSE(ReadTimingTableTextToEdit(text, kept, sink));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"A comment in this file runs from one table "
                                                      "into another: its tables cannot be edited "
                                                      "apart!"});
    EXPECT_EQ(kept, sample);
}

TEST(TextToBytes, TokensAndComments) {
    struct Case {
        std::string text;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"0x12, 0x3, 0x1234,", {0x12, 0x12, 0x34}, {}},
        {"; 0x55\r\n0x01 // 0x66\r\n# 0x77\r\n/* 0x88 \r\n */0x02", {0x01, 0x02}, {}},
        {"0xAbcD", {0xAB, 0xCD}, {}},
        {"0x01 /* 0x02", {0x01, 0x02}, {"Syntax error:miss */"}},
        {"0x01 */ 0x02", {0x01, 0x02}, {"Syntax error:miss /*"}},
        {"\xA3\xBB 0x05", {0x05}, {}},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        const TextBytes result = TextToBytes(c.text, sink);
        // The byte buffer always has one more entry than the text has characters.
        EXPECT_EQ(result.bytes.size(), c.text.size() + 1);
        EXPECT_EQ(
            std::vector<std::uint8_t>(result.bytes.begin(), result.bytes.begin() + result.count),
            c.bytes)
            << c.text;
        // Everything after the decoded count is filled with 0xFF.
        EXPECT_TRUE(std::all_of(result.bytes.begin() + result.count, result.bytes.end(),
                                [](std::uint8_t b) { return b == 0xFF; }));
        EXPECT_EQ(sink.messages, c.messages);
    }
}

TEST(FindTableEnd, FollowsTheGrammarOverTokens) {
    struct Case {
        std::string text;
        std::size_t start;
        std::optional<std::size_t> end;
    };
    const std::string info694 =
        "0x36, 0x39, 0x34, 0x52, 0x30, 0x01, 0x20, 0x05, 0xff, 0xff, 0xff, 0xff,";
    // The result is the index of the table's last character. In the first case, the terminator's
    // fourth 0xff token starts at 42, so the end is 45.
    const Case cases[] = {
        // from 0: the fourth 0xff in a row
        {"0x00, 0xff, 0xff, 0x01, 0xff, 0xff, 0xff, 0xff, 0x10", 0, 45},
        // a register write whose value is 0xff, then the terminator
        {"x 0x10, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,", 1, 47},
        {"x 0xffff, /* 0x01 */ 0xffff,", 1, 26},
        // the backend info line counts as one 8-byte item
        {"x " + info694, 1, 71},
        // a byte the grammar does not know takes the rest of the text
        {"x 0x41, 0xff, 0xff, 0xff, 0xff, 0x00", 1, 35},
        {"x 0x10, /* open", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        // A comment that never closes gives no end at all.
        EXPECT_EQ(FindTableEnd(c.text, c.start, sink), c.end) << c.text;
    }
}

TEST(SkipSeparators, FirstMatchingSeparator) {
    struct Case {
        std::string text;
        std::size_t after;
    };
    // The longest separator form that matches at the position is skipped. For example, ", x" gives
    // 2, and "x" gives 0 because nothing matches.
    const Case cases[] = {
        {", \r\nx", 4}, {",\r\nx", 3}, {" \r\nx", 3}, {"\r\nx", 2}, {", x", 2},
        {" ,x", 2},     {",x", 1},     {" x", 1},     {"x", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkipSeparators(c.text, 0), c.after) << c.text;
}

// Directory form of a document: table count, addresses from `base`, tables without terminators.
std::vector<std::uint8_t> directoryOf(const TimingTableDocument& document, std::uint16_t base) {
    // The end of the command walk includes the 4-byte terminator, so cutting 4 bytes off drops it.
    auto strip = [](std::span<const std::uint8_t> bytes) {
        const auto walk = WalkCommandTable(bytes);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + walk.end - 4);
    };
    std::vector<std::vector<std::uint8_t>> tables;
    const auto table0 = CompileConfigurationTable(document);
    // The configuration table also loses its terminator.
    tables.emplace_back(table0.begin(), table0.end() - 4);
    // Each ASIC entry becomes four bytes: high address, low address, mask, value.
    auto asic = [](std::span<const AsicRegisterWrite> list) {
        std::vector<std::uint8_t> out;
        for (const auto& e : list)
            out.insert(out.end(), {e.addressHigh, e.addressLow, e.mask, e.value});
        return out;
    };
    // Only as many entries as the backend's default lists hold are written.
    const auto startCount = DefaultAsicStartList(document.backend).size();
    const auto stopCount = DefaultAsicStopList(document.backend).size();
    // The start entries and the sensor power control table share one directory table.
    tables.push_back(asic(std::span(document.asicStart).first(startCount)));
    auto spc = strip(document.table(TableKind::SensorPowerControl).bytes);
    tables.back().insert(tables.back().end(), spc.begin(), spc.end());
    tables.push_back(strip(document.table(TableKind::CommonHead).bytes));
    tables.push_back(strip(document.table(TableKind::CommonTail).bytes));
    tables.push_back(strip(document.table(TableKind::PowerDownSequence).bytes));
    // The stop entries are appended to the power down sequence table.
    auto stop = asic(std::span(document.asicStop).first(stopCount));
    tables.back().insert(tables.back().end(), stop.begin(), stop.end());
    // The same four single-byte tables that streamText writes as text.
    for (int i = 0; i < 4; ++i)
        tables.push_back({0xAA});
    const auto signature = BackendSignature(document.backend);
    tables.emplace_back(signature.begin(), signature.end());
    // The signature is padded with 0xAA to 64 bytes, the length that info gives in text form.
    tables.back().resize(64, 0xAA);
    for (std::size_t i = 0; i < document.initialTableCount; ++i)
        tables.push_back(strip(document.table(TableKind::Initial, i).bytes));
    for (std::size_t i = 0; i < document.frameRateTableCount; ++i)
        tables.push_back(strip(document.table(TableKind::FrameRate, i).bytes));
    for (std::size_t i = 0; i < document.iqTableCount; ++i)
        tables.push_back(strip(document.table(TableKind::Iq, i).bytes));

    // The first byte holds the table count.
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(tables.size())};
    // The first table starts after the count byte and tables.size() + 1 two-byte addresses. For
    // example, with 20 tables at base 0x4800, it starts at 0x4800 + 1 + 42 = 0x482B.
    std::size_t address = base + 1 + 2 * (tables.size() + 1);
    std::vector<std::uint8_t> body;
    // One more address than there are tables is written, and that last address marks where the
    // final table ends.
    for (std::size_t k = 0; k <= tables.size(); ++k) {
        // Addresses are stored high byte first.
        out.push_back(static_cast<std::uint8_t>(address >> 8));
        out.push_back(static_cast<std::uint8_t>(address));
        if (k < tables.size()) {
            address += tables[k].size();
            body.insert(body.end(), tables[k].begin(), tables[k].end());
        }
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST(DecodeDirectory, ReadsTheDeviceCopy) {
    for (TimingBackend backend :
         {TimingBackend::Fixed694, TimingBackend::Fixed583, TimingBackend::Fixed471}) {
        TimingTableDocument original = test::BuildSampleDocument(backend);
        original.asicStart[0].value = 0;
        // Only the compile's effect on original is used here. The text is discarded.
        compile(original);
        const auto stream = directoryOf(original, DirectoryBase(backend));
        TimingTableDocument read(backend);
        RecordingSink sink;
        ASSERT_TRUE(
            DecodeTimingTable(stream, StreamForm::Directory, DecodeMode::Editor, read, sink));
        EXPECT_TRUE(sink.messages.empty());
        // Configs 1 to 6 of the sample must all come back.
        for (std::size_t n = 1; n <= 6; ++n)
            EXPECT_EQ(read.config(n), original.config(n));
        EXPECT_EQ(read.asicStart, original.asicStart);
        EXPECT_EQ(read.iqTableCount, original.iqTableCount);
        for (TableKind kind : {TableKind::SensorPowerControl, TableKind::CommonHead,
                               TableKind::CommonTail, TableKind::PowerDownSequence}) {
            EXPECT_TRUE(std::ranges::equal(read.table(kind).bytes, original.table(kind).bytes));
        }
        EXPECT_TRUE(std::ranges::equal(read.table(TableKind::Initial, 1).bytes,
                                       original.table(TableKind::Initial, 1).bytes));
        EXPECT_TRUE(std::ranges::equal(read.table(TableKind::FrameRate, 0).bytes,
                                       original.table(TableKind::FrameRate, 0).bytes));
    }
}

TEST(DecodeDirectory, BadDirectoriesAreNotTimingTables) {
    TimingTableDocument original = test::BuildSampleDocument(TimingBackend::Fixed694);
    compile(original);
    const auto good = directoryOf(original, 0x4800);
    auto edit = [&](std::size_t at, std::uint8_t value) {
        auto copy = good;
        copy[at] = value;
        return copy;
    };
    // Address k is read high byte first from bytes 1 + 2k and 2 + 2k.
    auto address = [&](std::size_t k) { return good[1 + 2 * k] << 8 | good[2 + 2 * k]; };
    // Table 2 starting where table 0 starts: the addresses go backwards.
    auto backwards = good;
    // Slot 2 (bytes 5 and 6) is overwritten with slot 0's address.
    backwards[5] = good[1];
    backwards[6] = good[2];
    // Ensures the original addresses rise, so the overwrite really makes them go backwards.
    ASSERT_LT(address(0), address(2));
    // Cases: empty, a count byte alone, a cut directory, a first address below the base, an
    // address past the buffer, backwards addresses and an end address past the cut stream.
    const std::vector<std::vector<std::uint8_t>> streams = {
        {},
        {0},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 20), // directory cut short
        edit(1, 0x40),                                              // below the base
        edit(3, 0xF0),                                              // past the buffer
        backwards,
        std::vector<std::uint8_t>(good.begin(), good.end() - 10), // end past the buffer
    };
    for (const auto& stream : streams) {
        TimingTableDocument document = original;
        RecordingSink sink;
        EXPECT_FALSE(
            DecodeTimingTable(stream, StreamForm::Directory, DecodeMode::Editor, document, sink));
        EXPECT_EQ(sink.messages,
                  std::vector<std::string>{"This File Is Not Timing Table Structure !!"});
        // Each refused directory must leave the document equal to the original.
        EXPECT_TRUE(document == original);
    }
}

} // namespace
} // namespace tindrel
