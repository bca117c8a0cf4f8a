/*
 * Drives RunSensorTool, the command-line compiler of sensor texts, with argument lists as a shell
 * would pass them. Each test checks the exit code, the standard and error output, and the files
 * written into a temporary folder. A written result exits 0, a refused text 1, and bad arguments
 * 2.
 */
#include "SensorTool.h"

#include "common/Version.h"
#include "params/TestData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tindrel {
namespace {

using test::Bytes;

class SensorToolTest : public ::testing::Test {
protected:
    // Both streams are emptied first so that each assertion sees only the last run's output.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return RunSensorTool(std::move(args), out, err);
    }
    std::string writeText(const std::string& name, const std::string& text) {
        return folder.write(name, Bytes(text.begin(), text.end())).string();
    }

    test::TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

// The backend name matches regardless of case. The directory form at base 0x8800 starts with the
// count 2, then three addresses with the high byte first: 0x8807 and 0x8809 where the tables
// start, and 0x880A where the last one ends (offset 7 is 1 + 3 × 2). Then come the bytes 01 02 and
// 03 without their terminators, and 0xFF up to 8192 bytes.
TEST_F(SensorToolTest, CompilesTheDirectoryFormOfAFixed2048Table) {
    const auto text = writeText("init.txt", "0x01, 0x02, 0xff, 0xff, 0xff, 0xff,\r\n"
                                            "0x03 0xff 0xff 0xff 0xff ; last\r\n");
    const auto output = (folder / "init.bin").string();
    ASSERT_EQ(run({"compile", text, "--backend", "fixed2048", "-o", output}), 0) << err.str();
    EXPECT_EQ(out.str(), "Fixed2048: 2 tables in the directory form at 0x8800, 8192 bytes\n");
    EXPECT_EQ(err.str(), "");
    const Bytes written = folder.read("init.bin");
    ASSERT_EQ(written.size(), 0x2000u);
    const Bytes expected{0x02, 0x88, 0x07, 0x88, 0x09, 0x88, 0x0A, 0x01, 0x02, 0x03};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin()));
    EXPECT_TRUE(test::FilledWith(std::span(written).subspan(10), 0xFF));
}

// Without --base, or with a base that cannot be read, CompactAe exits 2. With base 0x40 the output
// is the count 1, then the table's start 0x45 (0x40 plus a 5-byte header) and its end 0x47, each
// low byte first, then 01 02. That makes 7 bytes with no padding.
TEST_F(SensorToolTest, CompactTableCountsFromTheGivenBaseAndKeepsItsOwnLength) {
    const auto text = writeText("init.txt", "0x01, 0x02, 0xff, 0xff, 0xff, 0xff");
    const auto output = (folder / "init.bin").string();
    EXPECT_EQ(run({"compile", text, "--backend", "CompactAe"}), 2);
    EXPECT_NE(err.str().find("--base"), std::string::npos);
    ASSERT_EQ(run({"compile", text, "--backend", "CompactAe", "--base", "0x40", "-o", output}), 0);
    EXPECT_EQ(folder.read("init.bin"), (Bytes{0x01, 0x00, 0x45, 0x00, 0x47, 0x01, 0x02}));
    EXPECT_EQ(run({"compile", text, "--backend", "CompactAe", "--base", "1g"}), 2);
}

// --plain places tables without the directory, putting the second at offset 0xC00 of the 8192-byte
// image. --defects writes a 0x1000-byte defect section and reports the defect table count on
// standard output.
TEST_F(SensorToolTest, PlainTablesAndDefectSection) {
    const auto plain = writeText("plain.txt", "0x01 0xff 0xff 0xff 0xff 0x02 0xff 0xff 0xff 0xff");
    const auto output = (folder / "plain.bin").string();
    ASSERT_EQ(run({"compile", plain, "--backend", "Fixed2048", "--plain", "-o", output}), 0);
    const Bytes placed = folder.read("plain.bin");
    ASSERT_EQ(placed.size(), 0x2000u);
    EXPECT_EQ(placed[0xC00], 0x02);

    const auto defects = writeText("defects.txt", "0x10 0xff 0xff 0xff 0xff\r\n[DefectPixel]\r\n"
                                                  "0x00 0x00 0x12 0x34 0x77 0xff 0xff 0xff 0xff");
    const auto defectOut = (folder / "defects.bin").string();
    ASSERT_EQ(run({"compile", defects, "--backend", "Fixed2048", "--defects", defectOut}), 0);
    EXPECT_NE(out.str().find("defect tables: 1"), std::string::npos);
    const Bytes section = folder.read("defects.bin");
    ASSERT_EQ(section.size(), 0x1000u);
    EXPECT_EQ(
        Bytes(section.begin(), section.begin() + 13),
        (Bytes{0x00, 0x00, 0xA8, 0x0A, 0xA8, 0x0D, 0x12, 0x34, 0xA8, 0x0A, 0x00, 0x01, 0x77}));
}

// A refused text prints its message lines on the error stream, exits 1 and writes no output file.
TEST_F(SensorToolTest, RefusedTextPrintsTheMessagesAndFails) {
    const auto text = writeText("init.txt", "0x01 /* 0x02");
    const auto output = (folder / "init.bin").string();
    EXPECT_EQ(run({"compile", text, "--backend", "Fixed2048", "-o", output}), 1);
    EXPECT_EQ(err.str(), "Syntax error:miss */\nSensor Data Process Error\n");
    EXPECT_FALSE(std::filesystem::exists(output));

    // A timing-table backend reads the text as a timing table, as the burn does.
    const auto plainText = writeText("table.txt", "0x01 0xff 0xff 0xff 0xff");
    EXPECT_EQ(run({"compile", plainText, "--backend", "Fixed694"}), 1);
    EXPECT_EQ(err.str(), "This File Is Not Timing Table Structure !!\n");
}

// --help and --version answer on standard output and exit 0. An unknown backend, a missing backend
// or no arguments exit 2, and the backend error names the rejected value.
TEST_F(SensorToolTest, ArgumentsComeFromCli11) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("compile"), std::string::npos);
    EXPECT_EQ(run({"compile", "--help"}), 0);
    EXPECT_NE(out.str().find("--backend"), std::string::npos);
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out.str(), std::string("tindrel-sensor ") + kTindrelVersion + "\n");
    EXPECT_EQ(run({"compile", "x.txt", "--backend", "Fixed999"}), 2);
    EXPECT_NE(err.str().find("Fixed999"), std::string::npos);
    EXPECT_EQ(run({"compile", "x.txt"}), 2);
    EXPECT_EQ(run({}), 2);
}

} // namespace
} // namespace tindrel
