/*
 * Exercises composite files that hold several timing tables behind one header.
 * CompositeTableHeaderProcess reads the table count and each timing table's first table number,
 * checks them and strips the header from the text. CompositeTablePartitionProcess then cuts the
 * body into one text per timing table by counting terminators, and WriteCompositeFile writes both
 * back. The fixture tests run the file layer in a temporary folder: saving compiles the current
 * slot first, while loading or selecting a slot reads one text into the document. Errors reach the
 * RecordingSink as messages, and the returned result carries a generic one.
 */
#include "SampleDocument.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"
#include "timing/CompositeFile.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using test::RecordingSink;

// Four 0xff tokens end each table and the composite header; the splitter counts these to find
// where a timing table stops.
const std::string kTerminator = "0xff, 0xff, 0xff, 0xff,";

// Builds a header the way WriteCompositeFile lays it out: a count line, one line per first table
// number, a blank line, the terminator and another blank line. Numbers are passed as text so cases
// can feed malformed hex.
std::string header(const std::string& count, const std::vector<std::string>& firsts) {
    std::string text = count + "\t\t\t\t// ubTableNum\r\n";
    for (std::size_t i = 0; i < firsts.size(); ++i)
        text += firsts[i] + "\t\t\t\t// ubTable" + std::to_string(i + 1) + "_Section_Offset\r\n";
    return text + "\r\n" + kTerminator + "\r\n\r\n";
}

TEST(CompositeHeader, CountsAndFirstTableNumbers) {
    struct Case {
        std::string header;
        bool ok;
        std::size_t count;
        std::size_t firstSize;
        std::vector<std::string> messages;
    };
    // First numbers 0x01 and 0x0e give the first timing table 0x0e - 0x01 = 13 tables; with one
    // timing table there is no second number and the size stays 0. A bad hex digit or a one-digit
    // number fails with the hex message. A zero count, three tables, falling numbers or a missing
    // terminator fail with no sink message.
    const Case cases[] = {
        {header("0x01", {"0x01"}), true, 1, 0, {}},
        {header("0x02", {"0x01", "0x0e"}), true, 2, 13, {}},
        {header("0xg2", {"0x01"}),
         false,
         0,
         0,
         {"HexCStringToDec failed, please check your data!"}},
        {header("0x02", {"0x01", "0x1"}),
         false,
         0,
         0,
         {"HexCStringToDec failed, please check your data!"}},
        {header("0x00", {}), false, 0, 0, {}},
        {header("0x03", {"0x01", "0x02", "0x03"}), false, 0, 0, {}},
        {header("0x02", {"0x0e", "0x01"}), false, 0, 0, {}}, // first numbers must grow
        {"0x01 no terminator", false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // BODY shows what header processing leaves behind: on success everything through the
        // terminator is cut away, and the two line breaks after it stay in front of the body.
        std::string text = c.header + "BODY";
        CompositeTableSet set;
        RecordingSink sink;
        const auto result = CompositeTableHeaderProcess(text, set, sink);
        EXPECT_EQ(result.ok(), c.ok) << c.header;
        EXPECT_EQ(sink.messages, c.messages);
        if (!result) {
            EXPECT_EQ(result.message().text, "CompositeTableHeaderProcess error!");
        }
        if (c.ok) {
            EXPECT_EQ(text, "\r\n\r\nBODY");
            EXPECT_EQ(set.count, c.count);
            EXPECT_EQ(set.firstTableNumber[0], 1u);
            EXPECT_EQ(set.tableSize[0], c.firstSize);
            EXPECT_TRUE(set.headerText.ends_with(kTerminator));
        }
    }
}

// The first text must hold tableSize[0] = 2 terminated tables, and the rest goes to the second. A
// count of 1 splits nothing, and cutting off the first text drops the line breaks behind its last
// terminator.
TEST(CompositePartition, SplitsBySizeInTerminators) {
    const std::string first = "0x01, " + kTerminator + "0x02, " + kTerminator;
    const std::string xu = "# XU Information\r\n0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, "
                           "0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff";
    struct Case {
        std::string body;
        std::size_t count;
        bool ok;
        std::string table1, table2;
        std::vector<std::string> messages;
    };
    // In the first XU case the first text keeps the marker and the block through 0xdd but not the
    // line break before the marker, and the second text starts at 0xee.
    const Case cases[] = {
        {first + "\r\n\r\nrest", 1, true, first + "\r\n\r\nrest", "", {}},
        {first + "\r\n\r\nrest", 2, true, first, "rest", {}},
        {"0x01, " + kTerminator + "\r\n", 2, false, "", "", {"Table error!"}},
        // an XU block before the next terminator stays with the first timing table
        {first + "\r\n" + xu + ", 0x10\r\nsecond " + kTerminator,
         2,
         true,
         first + xu.substr(0, xu.find("0xdd") + 5),
         " 0xee, 0xff, 0x10\r\nsecond " + kTerminator,
         {}},
        // markers are found whatever their letter case
        {first + "\r\n# xu information\r\n0x01, 0x02\r\n",
         2,
         false,
         "",
         "",
         {"# XU Information data error!"}},
        // the block's tokens stand before the next terminator, not in the tables behind it
        {first + "\r\n# XU Information\r\n0x01, 0x02\r\n0x10, 0x20, 0x30, 0x40, " + kTerminator +
             "0x11, 0x21, 0x31, 0x41, " + kTerminator,
         2,
         false,
         "",
         "",
         {"# XU Information data error!"}},
        // the "# Inherit From VGA" line after the last terminator stays with its timing table
        {first + "\r\n\r\n# inherit from VGA\r\n\r\n0x03, " + kTerminator,
         2,
         true,
         first + "\r\n\r\n# inherit from VGA",
         "0x03, " + kTerminator,
         {}},
        // an XU block after the next terminator belongs to the second timing table
        {first + "0x03, " + kTerminator + xu, 2, true, first, "0x03, " + kTerminator + xu, {}},
    };
    for (const Case& c : cases) {
        CompositeTableSet set;
        set.count = c.count;
        // Only the first size matters; the last timing table takes whatever follows.
        set.tableSize = {2, 0};
        RecordingSink sink;
        const auto result = CompositeTablePartitionProcess(c.body, set, sink);
        EXPECT_EQ(result.ok(), c.ok);
        EXPECT_EQ(sink.messages, c.messages);
        if (!result) {
            EXPECT_EQ(result.message().text, "CompositeTablePartitionProcess error!");
        }
        if (c.ok) {
            EXPECT_EQ(set.texts[0], c.table1);
            EXPECT_EQ(set.texts[1], c.table2);
        }
    }
}

// First numbers start at 0x01, and each next one adds the previous table count, so 1 + 13 = 0x0e;
// the last size never appears. Each text is followed by a blank line, and a count of 1 writes only
// the first text even though a second is present.
TEST(CompositeFile, HeaderLayout) {
    CompositeTableSet set;
    set.count = 2;
    set.texts = {"A", "B"};
    set.tableSize = {13, 15};
    EXPECT_EQ(WriteCompositeFile(set), "0x02\t\t\t\t// ubTableNum\r\n"
                                       "0x01\t\t\t\t// ubTable1_Section_Offset\r\n"
                                       "0x0e\t\t\t\t// ubTable2_Section_Offset\r\n"
                                       "\r\n0xff, 0xff, 0xff, 0xff,\r\n\r\n"
                                       "A\r\n\r\nB\r\n\r\n");
    set.count = 1;
    EXPECT_EQ(WriteCompositeFile(set), "0x01\t\t\t\t// ubTableNum\r\n"
                                       "0x01\t\t\t\t// ubTable1_Section_Offset\r\n"
                                       "\r\n0xff, 0xff, 0xff, 0xff,\r\n\r\n"
                                       "A\r\n\r\n");
}

// dir is initialized from temp, which works only because temp is declared first; each test builds
// a fresh fixture and so a fresh TempFolder.
class TimingFileTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    std::filesystem::path dir = temp.path();

    // Copies the first four characters of tag into bytes 0 to 3 and sets byte 5 to 1; the other
    // bytes keep their default-constructed values. tag must hold at least four characters.
    static RomVersion rom(const char* tag) {
        RomVersion version;
        for (std::size_t i = 0; i < 4; ++i)
            version.bytes[i] = static_cast<std::uint8_t>(tag[i]);
        version.bytes[5] = 1;
        return version;
    }
    // Binary mode keeps the \r\n line breaks byte for byte.
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// With a single timing table, the saved file is exactly slot 0's compiled text, with no composite
// header. Saving clears formats and configs from the document, and loading the file brings back
// the two High speed formats.
TEST_F(TimingFileTest, SaveAllAndLoadASingleTimingTable) {
    TimingTableDocument document = test::BuildSampleDocument(TimingBackend::Fixed694);
    DocumentSubEditors editors(document);
    RecordingSink sink;
    const auto path = dir / "table.txt";
    ASSERT_TRUE(SaveAllTimingTables(path, rom("694R"), document, editors, sink));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Save to File OK !!"});
    EXPECT_EQ(document.speed(Speed::High).formatCount, 0); // cleared after saving
    EXPECT_EQ(document.configCount, 0u);
    const std::string text = read(path);
    EXPECT_EQ(text, document.composite.texts[0]);

    TimingTableDocument loaded(TimingBackend::Fixed694);
    sink.messages.clear();
    ASSERT_TRUE(LoadTimingTableFile(path, rom("694R"), loaded, sink));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Load File OK !!"});
    EXPECT_EQ(loaded.speed(Speed::High).formatCount, 2);
    EXPECT_EQ(loaded.composite.count, 1u);
}

// When the compile fails, no file is created and the document is left as it was.
TEST_F(TimingFileTest, SaveAllStopsWhenTheCompileIsStopped) {
    TimingTableDocument document = test::BuildSampleDocument(TimingBackend::Fixed694);
    document.speed(Speed::Full).formatCount = 0;
    DocumentSubEditors editors(document);
    RecordingSink sink;
    const auto path = dir / "table.txt";
    EXPECT_FALSE(SaveAllTimingTables(path, rom("694R"), document, editors, sink));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(document.speed(Speed::High).formatCount, 2);
}

// Saving reports success and still compiles and clears the document whether the dialog was
// cancelled or the path is a folder. Only the failure message differs: it is absent for a 471R
// device with no path chosen.
TEST_F(TimingFileTest, SaveAllCancelledOrUnwritableStillClearsTheDocument) {
    struct Case {
        const char* device;
        bool chosen; // false: the save dialog was cancelled
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"694R", false, {"Save to File failed!!"}},
        {"471R", false, {}},
        // the chosen path is a folder, which cannot be written as a file
        {"694R", true, {"Save to File failed!!"}},
        {"471R", true, {"Save to File failed!!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.chosen ? " chosen" : " cancelled"));
        TimingTableDocument document = test::BuildSampleDocument(TimingBackend::Fixed694);
        DocumentSubEditors editors(document);
        RecordingSink sink;
        // An empty optional stands for a cancelled dialog; dir itself is a folder.
        const auto path = c.chosen ? std::optional(dir) : std::nullopt;
        EXPECT_TRUE(SaveAllTimingTables(path, rom(c.device), document, editors, sink));
        EXPECT_EQ(sink.messages, c.messages);
        EXPECT_EQ(document.speed(Speed::High).formatCount, 0);
        EXPECT_EQ(document.configCount, 0u);
        EXPECT_TRUE(document.composite.texts[0].starts_with("0x00, "));
    }
}

// A first timing table the composite file could not split off again is not compiled into it:
// its previous text stays.
TEST_F(TimingFileTest, CompositeRefusesAFirstTableItCouldNotSplitOff) {
    struct Case {
        const char* name;
        std::function<void(TimingTableDocument&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"255 tables",
         [](TimingTableDocument& d) {
             // The 250 terminators sit inside a comment, yet they still count toward the timing
             // table's total and push it past the 254 the message names.
             std::string note = "/* ";
             for (int i = 0; i < 250; ++i)
                 note += "0xff, 0xff, 0xff, 0xff,";
             test::SetTable(d, TableKind::FrameRate, 0,
                            note + " */ 0x02, 0x11, 0x22, 0x33, 0xff, 0xff, 0xff, 0xff,");
         },
         "Timing table 1 holds more tables than a composite file can number (254 at most)!"},
        {"tokens after the last terminator",
         [](TimingTableDocument& d) {
             test::SetTable(d, TableKind::FrameRate, 0,
                            "0x02, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,");
         },
         "Timing table 1 does not end with \"0xff, 0xff, 0xff, 0xff,\": a composite file would "
         "split it elsewhere!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimingTableDocument document = test::BuildSampleDocument(TimingBackend::Fixed471);
        // With two timing tables and slot 0 current, the first timing table has a follower to be
        // split from, so these checks apply.
        document.composite.count = 2;
        document.composite.texts[0] = "previous";
        c.change(document);
        DocumentSubEditors editors(document);
        RecordingSink sink;
        EXPECT_FALSE(CompileTimingTable(document, editors, sink));
        ASSERT_FALSE(sink.messages.empty());
        EXPECT_EQ(sink.messages.back(), c.message);
        EXPECT_EQ(document.composite.texts[0], "previous");
        // As the last timing table of the file, nothing follows it to split off.
        document.composite.current = 1;
        EXPECT_TRUE(CompileTimingTable(document, editors, sink));
    }
}

// Slot 0 is compiled with the sample's config, then the pck change is saved into slot 1, so the
// file's two texts differ. The second first number is 0x0e because the first timing table holds 13
// tables.
TEST_F(TimingFileTest, CompositeFileWithTwoTimingTables) {
    TimingTableDocument document = test::BuildSampleDocument(TimingBackend::Fixed471);
    DocumentSubEditors editors(document);
    RecordingSink sink;
    ASSERT_TRUE(CompileTimingTable(document, editors, sink));
    const std::string first = document.composite.texts[0];
    document.config(1).pck = 12345;
    document.composite.count = 2;
    document.composite.current = 1;
    const auto path = dir / "composite.txt";
    ASSERT_TRUE(SaveAllTimingTables(path, rom("471R"), document, editors, sink));
    EXPECT_TRUE(sink.messages.empty());
    const std::string text = read(path);
    EXPECT_TRUE(text.starts_with("0x02\t\t\t\t// ubTableNum\r\n0x01\t\t\t\t// "
                                 "ubTable1_Section_Offset\r\n0x0e\t\t\t\t// "
                                 "ubTable2_Section_Offset\r\n"));

    TimingTableDocument loaded(TimingBackend::Fixed471);
    ASSERT_TRUE(LoadTimingTableFile(path, rom("471r"), loaded, sink));
    EXPECT_EQ(loaded.composite.count, 2u);
    // The split ends the first text at its last terminator; the line breaks between the texts
    // belong to neither.
    ASSERT_TRUE(first.ends_with("\r\n"));
    EXPECT_EQ(loaded.composite.texts[0], first.substr(0, first.size() - 2));
    EXPECT_TRUE(loaded.composite.texts[1].starts_with("0x00, "));
    // Loading reads slot 0, so pck comes from the first compile, not from the 12345 saved in slot
    // 1.
    EXPECT_EQ(loaded.config(1).pck, 48000001u);

    // Selecting the second table compiles the first back into its slot and reads the second.
    DocumentSubEditors loadedEditors(loaded);
    sink.messages.clear();
    // Selecting slot 1 first compiles slot 0 back into its text, which regains the trailing line
    // break the split removed, then loads slot 1 with its pck of 12345.
    ASSERT_TRUE(SelectTimingTable(1, loaded, loadedEditors, sink));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Load File OK !!"});
    EXPECT_EQ(loaded.config(1).pck, 12345u);
    EXPECT_EQ(loaded.composite.texts[0], first);
    EXPECT_EQ(loaded.composite.current, 1u);
}

// Load File -> Save All, twice, on a file of two timing tables: the second save writes the file
// the first wrote. The line breaks the writer puts between the texts once piled up in front of
// and behind the second text with every save.
TEST_F(TimingFileTest, ATwoTableCompositeSavesAsItWasLoaded) {
    const std::string example =
        read(std::filesystem::path(TINDREL_EXAMPLES_DIR) / "fixed694-camera.txt");
    TimingTableDocument sample = test::BuildSampleDocument(TimingBackend::Fixed471);
    DocumentSubEditors sampleEditors(sample);
    RecordingSink sink;
    sample.composite.count = 2;
    // Both slots receive the sample's text, so the second input is a two-table file written by the
    // save path rather than by WriteCompositeFile.
    for (std::size_t slot : {0u, 1u}) {
        sample.composite.current = slot;
        ASSERT_TRUE(CompileTimingTable(sample, sampleEditors, sink));
    }
    CompositeTableSet set;
    set.count = 2;
    // The first size comes from counting the example's terminators; the last text needs no size.
    set.tableSize = {CountTablesInText(example), 0};
    set.texts = {example, example};
    for (const std::string& file :
         {WriteCompositeFile(set), SavedTimingTableText(rom("471R"), sample)}) {
        std::vector<std::string> saved{file};
        // Each input goes through two load-compile-save cycles. saved[0] is the input itself and
        // may differ, so only the two saves are compared.
        for (int cycle = 0; cycle < 2; ++cycle) {
            TimingTableDocument document(TimingBackend::Fixed471);
            DocumentSubEditors editors(document);
            ASSERT_TRUE(LoadTimingTableText(saved.back(), rom("471R"), document, sink));
            ASSERT_EQ(document.composite.count, 2u);
            ASSERT_TRUE(CompileTimingTable(document, editors, sink));
            saved.push_back(SavedTimingTableText(rom("471R"), document));
        }
        EXPECT_EQ(saved[2], saved[1]);
    }
}

// inheritFromVga is a single document field, so each slot is compiled with its own value. After
// saving, loading reads slot 0's flag and selecting slot 1 reads slot 1's, showing the inherit
// line travels with its text.
TEST_F(TimingFileTest, InheritFromVgaStaysWithItsTimingTable) {
    for (std::size_t inheriting : {0u, 1u}) {
        TimingTableDocument document = test::BuildSampleDocument(TimingBackend::Fixed471);
        DocumentSubEditors editors(document);
        RecordingSink sink;
        document.composite.count = 2;
        for (std::size_t slot : {0u, 1u}) {
            document.inheritFromVga = slot == inheriting;
            document.composite.current = slot;
            ASSERT_TRUE(CompileTimingTable(document, editors, sink));
        }
        const auto path = dir / "composite.txt";
        ASSERT_TRUE(SaveAllTimingTables(path, rom("471R"), document, editors, sink));

        TimingTableDocument loaded(TimingBackend::Fixed471);
        ASSERT_TRUE(LoadTimingTableFile(path, rom("471R"), loaded, sink));
        EXPECT_EQ(loaded.inheritFromVga, inheriting == 0);
        DocumentSubEditors loadedEditors(loaded);
        ASSERT_TRUE(SelectTimingTable(1, loaded, loadedEditors, sink));
        EXPECT_EQ(loaded.inheritFromVga, inheriting == 1);
    }
}

// All failures share one sink, so the expected messages come in call order. The bad file's header
// claims 0x05 - 0x01 = 4 tables for the first timing table, but its body has no terminator; the
// nohex file fails while reading the count.
TEST_F(TimingFileTest, LoadFailures) {
    RecordingSink sink;
    TimingTableDocument document(TimingBackend::Fixed471);
    EXPECT_FALSE(LoadTimingTableFile(dir / "missing.txt", rom("471R"), document, sink));
    std::ofstream(dir / "bad.txt", std::ios::binary) << header("0x02", {"0x01", "0x05"}) + "0x01";
    EXPECT_FALSE(LoadTimingTableFile(dir / "bad.txt", rom("471R"), document, sink));
    std::ofstream(dir / "nohex.txt", std::ios::binary) << header("0xzz", {"0x01"});
    EXPECT_FALSE(LoadTimingTableFile(dir / "nohex.txt", rom("471R"), document, sink));
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{"Load File Failed !!", "Table error!",
                                        "CompositeTablePartitionProcess error!",
                                        "HexCStringToDec failed, please check your data!",
                                        "CompositeTableHeaderProcess error!"}));
}

} // namespace
} // namespace tindrel
