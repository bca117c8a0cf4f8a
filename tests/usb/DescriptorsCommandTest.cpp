/*
 * Runs the descriptors command of RunTimingTool end to end on files in a temporary folder and
 * compares its output with what GenerateDescriptors produces in memory from the same document and
 * parameter block. Timing table files are made by compiling a sample document and taking its first
 * composite text. Covers the binary section, the --text listing, a Fixed471 composite file with
 * one address per table, and the errors and exit codes for a bad block, a wrong backend, a missing
 * file, an invalid backend and --help.
 */
#include "DescriptorFixture.h"
#include "TimingTool.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"
#include "timing/CompositeFile.h"
#include "timing/SampleDocument.h"
#include "timing/TimingCompiler.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace tindrel {
namespace {

// Each test gets its own temporary folder, captured output and error streams, and a fresh
// DescriptorBlock it may edit before writing it out.
class DescriptorsCommandTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::uint8_t> block = test::DescriptorBlock();

    // The sample document as its compiled text, and the document read back from nothing else.
    static std::string SampleText(TimingBackend backend) {
        TimingTableDocument document = test::BuildSampleDocument(backend);
        test::RecordingSink sink;
        DocumentSubEditors editors(document);
        // Compiling fills document.composite; texts[0] is the first table's text, which is what
        // the command is given to read.
        EXPECT_TRUE(CompileTimingTable(document, editors, sink));
        return document.composite.texts[0];
    }

    // Returns the tool's exit code; out and err accumulate across calls, so tests clear them
    // between runs.
    int run(std::vector<std::string> args) { return RunTimingTool(args, out, err); }

    std::string write(const std::string& name, const std::string& text) {
        return temp.write(name, {text.begin(), text.end()}).string();
    }
};

TEST_F(DescriptorsCommandTest, WritesTheSectionAsTheGeneratorDoes) {
    const std::string file = write("table.txt", SampleText(TimingBackend::Fixed694));
    const std::string params = temp.write("PAR.DAT", block).string();
    const std::string output = (temp / "out.bin").string();
    // --backend 1 matches the Fixed694 document the file was compiled from.
    ASSERT_EQ(run({"descriptors", file, "--backend", "1", "--params", params, "-o", output}), 0)
        << err.str();
    EXPECT_EQ(err.str(), "");

    // The expected bytes come from an in-memory generation into an erased section, so the file
    // must equal the whole 0x1000-byte section, erased tail included.
    SourceSection expected = test::ErasedDescriptorSection();
    const auto document = test::BuildSampleDocument(TimingBackend::Fixed694);
    const DescriptorResult result = GenerateDescriptors(block, document, expected);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(temp.read("out.bin"),
              std::vector<std::uint8_t>(expected.bytes().begin(), expected.bytes().end()));
    const test::GeneratedSets sets = test::WalkSets(expected);
    // Each set gets one summary line with its start in hex and its length in bytes; here the High
    // Speed set starts at 0.
    EXPECT_EQ(
        out.str(), "High Speed set at 0x0000, " + std::to_string(sets.high.length) +
                       " bytes\nFull Speed set at " +
                       [&] {
                           char text[8];
                           // 0x%04zx prints fullStart as at least four lowercase hex digits, which
                           // fits the 8-byte buffer for offsets inside the section.
                           std::snprintf(text, sizeof text, "0x%04zx", sets.fullStart);
                           return std::string(text);
                       }() +
                       ", " + std::to_string(sets.full.length) + " bytes\n");
}

TEST_F(DescriptorsCommandTest, TextShowsEveryDescriptorOnItsOwnLine) {
    const std::string file = write("table.txt", SampleText(TimingBackend::Fixed583));
    const std::string params = temp.write("PAR.DAT", block).string();
    ASSERT_EQ(run({"descriptors", file, "--backend", "2", "--params", params, "--text"}), 0)
        << err.str();
    SourceSection section = test::ErasedDescriptorSection();
    const auto document = test::BuildSampleDocument(TimingBackend::Fixed583);
    ASSERT_TRUE(GenerateDescriptors(block, document, section).ok());
    const test::GeneratedSets sets = test::WalkSets(section);

    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Two header lines plus one indented line per descriptor of each set.
    ASSERT_EQ(lines.size(), 2 + sets.high.descriptors.size() + sets.full.descriptors.size());
    EXPECT_TRUE(lines[0].starts_with("High Speed set at 0x0000"));
    EXPECT_EQ(lines[1], "  " + DescriptorLine(sets.high.descriptors[0]));
    // Index 0 is the High Speed header, so its n descriptors sit at indexes 1 to n and the last
    // one at index n.
    EXPECT_EQ(lines[sets.high.descriptors.size()],
              "  " + DescriptorLine(sets.high.descriptors.back()));
    EXPECT_TRUE(lines[1 + sets.high.descriptors.size()].starts_with("Full Speed set at "));
    EXPECT_EQ(lines.back(), "  " + DescriptorLine(sets.full.descriptors.back()));
    // Index 2 is the second High Speed descriptor, the interface association after the
    // configuration descriptor, with hex printed lowercase.
    EXPECT_TRUE(lines[2].starts_with("  Interface Association: bLength 8, bDescriptorType 0x0b, "
                                     "bFirstInterface 0, bInterfaceCount 2"));
}

// A composite file of two timing tables: the chip number, the count, one address per table, then
// each table's two sets.
TEST_F(DescriptorsCommandTest, Fixed471WritesEveryTimingTable) {
    CompositeTableSet set;
    TimingTableDocument document = test::BuildSampleDocument(TimingBackend::Fixed471);
    test::RecordingSink sink;
    DocumentSubEditors editors(document);
    ASSERT_TRUE(CompileTimingTable(document, editors, sink));
    // The composite holds the same compiled table twice, so both tables in the output must be
    // byte-identical to a single generation.
    set.count = 2;
    set.texts = {document.composite.texts[0], document.composite.texts[0]};
    set.tableSize = {document.composite.tableSize[0], document.composite.tableSize[0]};
    const std::string file = write("composite.txt", WriteCompositeFile(set));
    const std::string params = temp.write("PAR.DAT", block).string();
    const std::string output = (temp / "out.bin").string();
    ASSERT_EQ(run({"descriptors", file, "--backend", "3", "--params", params, "-o", output}), 0)
        << err.str();

    SourceSection one = test::ErasedDescriptorSection();
    const std::size_t length = GenerateDescriptors(block, document, one).length;
    const auto bytes = temp.read("out.bin");
    // The output is the whole 0x1000-byte section, directory included.
    ASSERT_EQ(bytes.size(), 0x1000u);
    // The first table starts after the 8-byte directory, and the second right after the first
    // table's length.
    const std::size_t second = 8 + length;
    // Each address is 0x4800 plus the table's offset: 0x4808 for the first, 0x4800 + second for
    // the other.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<std::uint8_t>{'4', '7', '1', 2, 0x48, 0x08,
                                         static_cast<std::uint8_t>((0x4800 + second) >> 8),
                                         static_cast<std::uint8_t>(0x4800 + second)}));
    for (std::size_t start : {std::size_t{8}, second})
        EXPECT_TRUE(std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                               bytes.begin() + static_cast<std::ptrdiff_t>(start + length),
                               one.bytes().begin()));
    // The byte after the second table stays erased.
    EXPECT_EQ(bytes[second + length], 0xFF);
    // With more than one table, each set's summary names its table number.
    EXPECT_NE(out.str().find("Full Speed set of timing table 2"), std::string::npos);
}

TEST_F(DescriptorsCommandTest, ReportsWhatStopsIt) {
    const std::string file = write("table.txt", SampleText(TimingBackend::Fixed694));
    // Three extension units is refused as in the failures test; the command prints that message's
    // text and exits 1.
    test::SetField(block, descriptor_field::bActualXUNum, 3);
    const std::string params = temp.write("PAR.DAT", block).string();
    const std::string output = (temp / "out.bin").string();
    EXPECT_EQ(run({"descriptors", file, "--backend", "1", "--params", params, "-o", output}), 1);
    EXPECT_EQ(err.str(),
              "Error: the extension unit number must be 0, 1, 2 or 0xFF for the descriptor!\n");
    // A failed generation leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(output));

    err.str("");
    // A Fixed694 table given backend 2 is refused with the backend message.
    EXPECT_EQ(run({"descriptors", file, "--backend", "2", "--params", params}), 1);
    EXPECT_EQ(err.str(), "The File Is Not For This Backend !!\n");

    err.str("");
    // A missing parameter file is reported by its path.
    EXPECT_EQ(run({"descriptors", file, "--backend", "1", "--params", (temp / "none").string()}),
              1);
    EXPECT_EQ(err.str(), "cannot read " + (temp / "none").string() + "\n");

    err.str("");
    // Backend 0 is not accepted; only a nonzero exit and an error mentioning the option are
    // required.
    EXPECT_NE(run({"descriptors", file, "--backend", "0", "--params", params}), 0);
    EXPECT_NE(err.str().find("--backend"), std::string::npos);

    out.str("");
    // --help exits 0 and lists the options on standard output.
    EXPECT_EQ(run({"descriptors", "--help"}), 0);
    EXPECT_NE(out.str().find("--params"), std::string::npos);
}

} // namespace
} // namespace tindrel
