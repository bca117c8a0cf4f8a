/*
 * Runs the sim command line through RunSimCommand, with a bus folder and a base folder under a
 * temporary folder. The tests check the exit code, the text written to out and err, and what
 * LoadCameraFolder and PluggedCamera then find on disk. Each test starts from an empty temporary
 * folder, and run() clears both streams before each call, so every check sees only the latest
 * command's output. The tests cover create, plug, unplug, status, dump, write and list-chips,
 * along with help, version and the refusal of bad arguments.
 */
#include "sim/SimCommand.h"

#include "device/sim/CameraBus.h"
#include "device/sim/CameraFolder.h"
#include "device/sim/SimTestSupport.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace tindrel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Args = std::vector<std::string>;

// Counts newline characters, which is the number of complete lines.
std::ptrdiff_t lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

class SimCommandTest : public ::testing::Test {
protected:
    // Camera names and image file names given as plain names resolve under temp, and the bus state
    // lives in temp/bus.
    int run(const Args& args) {
        out.str("");
        err.str("");
        return RunSimCommand(args, {temp.path() / "bus", temp.path()}, out, err);
    }
    // Writes an image file for --eeprom-image or --flash-image straight into temp, filled with one
    // repeated byte.
    void writeFile(const std::string& name, std::size_t size, char fill) {
        std::ofstream(temp.path() / name, std::ios::binary) << std::string(size, fill);
    }
    // Counts only the direct entries of temp. It is used to show that a refused command created
    // neither a camera folder nor the bus folder.
    std::size_t entries() const {
        auto all = std::filesystem::directory_iterator(temp.path());
        return static_cast<std::size_t>(std::distance(begin(all), end(all)));
    }

    test::TempFolder temp;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(SimCommandTest, CreateWritesACameraWithEveryOption) {
    writeFile("code.bin", 16, '\x11');
    // Gives every create option once, with several --fail values whose order the loaded profile
    // keeps.
    ASSERT_EQ(run({"create",
                   "cam",
                   "--rom",
                   "637R0,02,00,00",
                   "--memory",
                   "eeprom",
                   "--eeprom-size",
                   "512",
                   "--flash-chip",
                   "WINBOND: W25X40",
                   "--flash-status",
                   "1c",
                   "--bypass",
                   "128",
                   "--new-sensor-table",
                   "yes",
                   "--open-result",
                   "1",
                   "--reset-result",
                   "1",
                   "--timing",
                   "realistic",
                   "--fail",
                   "probe",
                   "--fail",
                   "write@8034",
                   "--fail",
                   "fail-nth@3",
                   "--fail",
                   "disconnect@40",
                   "--fail",
                   "flip@c034",
                   "--fail",
                   "bypass",
                   "--fail",
                   "close",
                   "--eeprom-image",
                   "code.bin"}),
              sim_exit::Done)
        << err.str();
    auto loaded = LoadCameraFolder(temp.path() / "cam");
    const auto& p = loaded.profile;
    EXPECT_EQ(p.romVersion, (RomVersionBytes{'6', '3', '7', 'R', '0', 2, 0, 0}));
    EXPECT_EQ(p.memory, MemoryKind::Eeprom);
    EXPECT_EQ(p.eepromSize, 512u);
    EXPECT_EQ(p.flashChip, "WINBOND: W25X40");
    EXPECT_EQ(p.flashStatus, 0x1C);
    EXPECT_EQ(p.bypassLength, 128u);
    EXPECT_TRUE(p.newSensorTable);
    EXPECT_EQ(p.openResult, 1);
    EXPECT_EQ(p.resetResult, 1);
    EXPECT_EQ(p.timing, SimTiming::Realistic);
    EXPECT_EQ(p.faults, (std::vector<Fault>{{FaultKind::Probe, 0},
                                            {FaultKind::WriteAt, 0x8034},
                                            {FaultKind::FailNth, 3},
                                            {FaultKind::DisconnectAt, 40},
                                            {FaultKind::FlipAt, 0xC034},
                                            {FaultKind::Bypass, 0},
                                            {FaultKind::Close, 0}}));
    // A 16-byte image fills the first 16 EEPROM bytes and the rest stay 0xFF; without --rom-image
    // the camera gets the default ROM image.
    EXPECT_EQ(loaded.images.eeprom[15], 0x11);
    EXPECT_EQ(loaded.images.eeprom[16], 0xFF);
    EXPECT_EQ(loaded.images.rom, DefaultRomImage());
}

TEST_F(SimCommandTest, CreateHasSensibleDefaults) {
    ASSERT_EQ(run({"create", "cam", "--rom", "694R0,01,20,05"}), sim_exit::Done);
    auto loaded = LoadCameraFolder(temp.path() / "cam");
    CameraProfile expected;
    // A camera made with only --rom equals a default CameraProfile, and its flash starts fully
    // erased.
    EXPECT_EQ(loaded.profile, expected);
    EXPECT_EQ(loaded.images.flash, std::vector<std::uint8_t>(kFlashSize, 0xFF));
}

TEST_F(SimCommandTest, BadArgumentsCreateNothing) {
    // The oversized flash image is the one entry temp already holds, so entries() must stay 1
    // after each refused command.
    writeFile("big.bin", kFlashSize + 1, '\0');
    const std::vector<Args> bad{
        {},
        {"explode"},
        {"create"},
        {"create", "cam"},
        {"create", "--rom", "694R0,01,20,05"},
        {"create", "cam", "--rom"},
        {"create", "cam", "--rom", "694R0,01,20"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--colour", "red"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--memory", "disk"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--eeprom-size", "100"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--flash-chip", "MX25L8005"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--flash-status", "zz"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--fail", "stuck@"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--fail", "fail-nth@0"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--fail", "disconnect@"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--fail", "flip@zz"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--fail", "close@2"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--timing", "slow"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--flash-image", "big.bin"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--rom-image", "missing.bin"},
        {"create", "cam", "--rom", "694R0,01,20,05", "--bogus", "x"},
        // No camera of a fixed backend has an EEPROM or no storage; every tag is 999R?.
        {"create", "cam", "--rom", "694R0,01,20,05", "--memory", "eeprom"},
        {"create", "cam", "--rom", "471R0,01,00,00", "--memory", "none"},
        {"create", "cam", "--rom", "69XR0,02,00,00"},
        {"create", "cam", "--rom", "6940X,02,00,00"},
        {"plug"},
        {"plug", "nowhere"},
        {"unplug", "cam"},
        {"dump", "nowhere", "flash"},
    };
    // Each refusal must leave out empty and write exactly one line to err.
    for (const auto& args : bad) {
        std::string line = ::testing::PrintToString(args);
        EXPECT_EQ(run(args), sim_exit::BadArguments) << line;
        EXPECT_EQ(entries(), 1u) << line;
        EXPECT_TRUE(out.str().empty()) << line;
        EXPECT_EQ(lines(err.str()), 1) << line;
    }
    run({"create", "cam", "--rom", "694R0,01,20,05", "--fail", "fail-nth@0"});
    // The fail-nth@0 message lists the accepted forms, including the rule that counts start at 1.
    EXPECT_THAT(err.str(), HasSubstr("--fail: \"fail-nth@0\" is not rom-version, probe, erase"));
    EXPECT_THAT(err.str(),
                HasSubstr("fail-nth@N, disconnect@N or throw-nth@N (N a call number from 1)"));
    err.str("");
    // An unknown option is reported as unknown, not as an option missing its value, even though a
    // value follows it.
    run({"create", "cam", "--rom", "694R0,01,20,05", "--bogus", "x"});
    EXPECT_THAT(err.str(), HasSubstr("--bogus"));
    EXPECT_THAT(err.str(), Not(HasSubstr("needs a value")));
}

TEST_F(SimCommandTest, CreateRefusesAnExistingCamera) {
    ASSERT_EQ(run({"create", "cam", "--rom", "694R0,01,20,05"}), sim_exit::Done);
    // Creating over an existing camera is refused, and the first camera keeps its ROM version.
    EXPECT_EQ(run({"create", "cam", "--rom", "471R0,01,00,00"}), sim_exit::BadArguments);
    EXPECT_EQ(LoadCameraFolder(temp.path() / "cam").profile.romVersion[0], '6');
}

TEST_F(SimCommandTest, PlugsIntoNumberedPortsAndStatusListsThem) {
    ASSERT_EQ(run({"create", "a", "--rom", "232R0,01,00,00"}), sim_exit::Done);
    ASSERT_EQ(run({"create", "b", "--rom", "694r0,02,00,00", "--memory", "eeprom"}),
              sim_exit::Done);
    // plug prints the camera's full path and its port, and ports 1 and 3 can hold cameras at the
    // same time.
    ASSERT_EQ(run({"plug", "a", "--port", "3"}), sim_exit::Done);
    EXPECT_EQ(out.str(), "plugged " + (temp.path() / "a").string() + " on port 3\n");
    ASSERT_EQ(run({"plug", "b", "--port", "1"}), sim_exit::Done);
    EXPECT_EQ(PluggedCamera(temp.path() / "bus", 3), temp.path() / "a");
    // The lookup without a port finds nothing, although ports 1 and 3 are in use.
    EXPECT_FALSE(PluggedCamera(temp.path() / "bus").has_value());
    ASSERT_EQ(run({"status"}), sim_exit::Done);
    // status lists the ports in ascending order, with the ROM version as typed, the backend name
    // and the memory kind.
    EXPECT_EQ(out.str(),
              "port 1: " + (temp.path() / "b").string() +
                  " (694r0,02,00,00, CompactAe, EEPROM)\nport 3: " + (temp.path() / "a").string() +
                  " (232R0,01,00,00, Fixed2048, serial flash)\n");
    ASSERT_EQ(run({"unplug", "--port", "3"}), sim_exit::Done);
    EXPECT_EQ(out.str(), "unplugged on port 3\n");
    EXPECT_FALSE(PluggedCamera(temp.path() / "bus", 3).has_value());
    // Port 65 is out of range and refused.
    EXPECT_EQ(run({"plug", "a", "--port", "65"}), sim_exit::BadArguments);
}

TEST_F(SimCommandTest, PlugStatusAndUnplug) {
    ASSERT_EQ(run({"status"}), sim_exit::Done);
    // With nothing plugged, status prints one fixed line.
    EXPECT_EQ(out.str(), "nothing plugged\n");
    ASSERT_EQ(run({"create", "cam", "--rom", "694r0,02,00,00", "--flash-chip", "PMC: PM25LV010"}),
              sim_exit::Done);
    ASSERT_EQ(run({"plug", "cam"}), sim_exit::Done);
    EXPECT_EQ(PluggedCamera(temp.path() / "bus"), temp.path() / "cam");
    ASSERT_EQ(run({"status"}), sim_exit::Done);
    // With one camera on the default port, status prints a block of lines, and the flash chip line
    // appears only for serial flash.
    EXPECT_EQ(out.str(), "plugged: " + (temp.path() / "cam").string() +
                             "\nrom version: 694r0,02,00,00\nbackend: CompactAe\n"
                             "memory: serial flash\nflash chip: PMC: PM25LV010\n");
    ASSERT_EQ(run({"unplug"}), sim_exit::Done);
    EXPECT_FALSE(PluggedCamera(temp.path() / "bus").has_value());

    // A camera without serial flash names no flash chip.
    ASSERT_EQ(run({"create", "ee", "--rom", "694r0,02,00,00", "--memory", "eeprom"}),
              sim_exit::Done);
    ASSERT_EQ(run({"plug", "ee"}), sim_exit::Done);
    ASSERT_EQ(run({"status"}), sim_exit::Done);
    EXPECT_THAT(out.str(), HasSubstr("memory: EEPROM\n"));
    EXPECT_THAT(out.str(), Not(HasSubstr("flash chip")));
}

TEST_F(SimCommandTest, HelpAndVersionAnswerWithoutTouchingAnything) {
    ASSERT_EQ(run({"--help"}), sim_exit::Done);
    for (const char* command :
         {"create", "plug", "unplug", "status", "list-chips", "dump", "write"})
        EXPECT_THAT(out.str(), HasSubstr(command));
    ASSERT_EQ(run({"create", "--help"}), sim_exit::Done);
    EXPECT_THAT(out.str(), HasSubstr("--flash-image"));
    EXPECT_THAT(out.str(), HasSubstr("disconnect@N"));
    ASSERT_EQ(run({"--version"}), sim_exit::Done);
    EXPECT_THAT(out.str(), HasSubstr("tindrel-sim 1."));
    // Help and version write only to out and create nothing in temp, not even the bus folder.
    EXPECT_EQ(entries(), 0u);
}

TEST_F(SimCommandTest, DumpShowsHexOrWritesRawBytes) {
    writeFile("flash.in", 3, '\x5A');
    ASSERT_EQ(run({"create", "cam", "--rom", "694R0,01,20,05", "--eeprom-size", "64",
                   "--flash-image", "flash.in"}),
              sim_exit::Done);
    // A 64-byte EEPROM dumps as four lines of 16 bytes, each with an eight-digit hex offset, and
    // untouched bytes read FF.
    ASSERT_EQ(run({"dump", "cam", "eeprom"}), sim_exit::Done);
    EXPECT_THAT(out.str(),
                HasSubstr("00000030  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF\n"));
    EXPECT_EQ(lines(out.str()), 4);

    // With --out the flash is written raw at its full size; the three-byte image covers bytes 0 to
    // 2, and byte 3 is still 0xFF.
    ASSERT_EQ(run({"dump", "cam", "flash", "--out", "flash.out"}), sim_exit::Done);
    auto bytes = ReadImageFile(temp.path() / "flash.out", kFlashSize);
    EXPECT_EQ(std::filesystem::file_size(temp.path() / "flash.out"), kFlashSize);
    EXPECT_EQ(bytes[2], 0x5A);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(run({"dump", "cam", "sram"}), sim_exit::BadArguments);
}

TEST_F(SimCommandTest, WritePutsBytesIntoStorageOrRefusesWithoutChange) {
    ASSERT_EQ(run({"create", "cam", "--rom", "694R0,01,20,05", "--eeprom-size", "64"}),
              sim_exit::Done);
    // The offset and the bytes are plain hex; fffe with two bytes ends exactly at the last flash
    // byte, 0xFFFF.
    ASSERT_EQ(run({"write", "cam", "flash", "fffe", "12", "0"}), sim_exit::Done);
    ASSERT_EQ(run({"write", "cam", "eeprom", "3f", "a5"}), sim_exit::Done);
    auto contents = LoadCameraFolder(temp.path() / "cam");
    EXPECT_EQ(contents.images.flash[0xFFFE], 0x12);
    EXPECT_EQ(contents.images.flash[0xFFFF], 0x00);
    EXPECT_EQ(contents.images.eeprom[0x3F], 0xA5);

    // ffff with two bytes runs one byte past the end, and 0x10 is refused for its prefix.
    const Args refused[] = {
        {"write", "cam", "flash", "ffff", "1", "2"}, // past the end
        {"write", "cam", "eeprom", "40", "1"},       // past a 64-byte EEPROM
        {"write", "cam", "flash", "0", "100"},       // not a byte
        {"write", "cam", "flash", "0x10", "1"},      // not plain hex
        {"write", "cam", "flash", "10"},             // no bytes
        {"write", "cam", "sram", "0", "1"},
        {"write", "nocam", "flash", "0", "1"},
    };
    for (const auto& args : refused)
        EXPECT_EQ(run(args), sim_exit::BadArguments) << args[2] << " " << args[3];
    // None of the refused writes changed the stored flash.
    EXPECT_EQ(LoadCameraFolder(temp.path() / "cam").images.flash, contents.images.flash);
}

TEST_F(SimCommandTest, ListChipsNamesEveryPart) {
    ASSERT_EQ(run({"list-chips"}), sim_exit::Done);
    for (const auto& chip : FlashChips())
        EXPECT_THAT(out.str(), HasSubstr(std::string(chip.name) + "\t"));
    // Each line holds the name, the ID answers and the erase commands, separated by tabs. UNKNOWN
    // comes first, and a chip with no erase command ends with a bare "erase".
    EXPECT_THAT(out.str(), HasSubstr("PMC: PM25LV010\t9F -> 7F 9D 7C 00\terase C7 60\n"));
    EXPECT_TRUE(out.str().starts_with("UNKNOWN\tno id answer\terase 60 C7\n"));
    EXPECT_THAT(out.str(),
                HasSubstr("\nOTHER: JEDEC 45 20 10, 90 BF 48\t9F -> 45 20 10; 90 -> BF 48"
                          "\terase 60\n"));
    EXPECT_THAT(out.str(), HasSubstr("\nAT: AT45DB011\tD7 -> 0C 0C\terase\n"));
}

} // namespace
} // namespace tindrel
