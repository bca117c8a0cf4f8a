/*
 * Runs tindrel-burn in-process through the BurnToolTest fixture against simulated cameras that sim
 * commands build, and checks what each run leaves. It covers the burned storage against the GO run
 * of RunRig, burns from source files, the exit code and JSON result for each failing step, the
 * fields of a pass's events, how a job file and the command line combine, the rejection of bad
 * arguments, and the help text. eepromCamera builds a compact EEPROM camera through a series of
 * sim write commands. Loops number their cameras cam1, cam2 and so on, so each case gets a camera
 * folder of its own, and SCOPED_TRACE labels any failure with its case.
 */
#include "BurnExit.h"
#include "BurnToolFixture.h"
#include "run/RunRig.h"

#include <fstream>

namespace tindrel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using nlohmann::json;

// A compact EEPROM camera of 256 bytes with a valid parameter block: the family's marker (the
// tag's digits) and four strings, then the given bytes at 0x33.
void eepromCamera(BurnToolTest& test, const std::string& name, const std::string& rom,
                  const Args& tail) {
    // Each write below takes the storage name, a start address in hex, then one hex byte per
    // argument; together they fill addresses 0x00 to 0x34 of the 256-byte EEPROM.
    test.sim({"create", name, "--rom", rom, "--memory", "eeprom", "--eeprom-size", "256"});
    Args head{"write", name, "eeprom", "0", "5a"};
    // Bytes 1 to 3 are the ASCII codes of the tag's first three characters in hex, e.g. a tag
    // starting "694" gives 36 39 34 after the 5a at byte 0.
    for (std::size_t i = 0; i < 3; ++i) {
        char digit[4];
        std::snprintf(digit, sizeof digit, "%02x", static_cast<unsigned char>(rom[i]));
        head.push_back(digit);
    }
    // Byte 4 is 0c, bytes 5 to 0x13 are zero and byte 0x14 is 04, so this write ends just before
    // the descriptors at 0x15.
    head.insert(head.end(), {"0c", "00", "00", "00", "00", "00", "00", "00", "00", "00", "00", "00",
                             "00", "00", "00", "00", "04"});
    test.sim(head);
    // Four 4-byte descriptors fill 0x15 to 0x24, each made of length 04, type 03, one character A
    // to D and a zero byte.
    test.sim({"write", name, "eeprom", "15", "04", "03", "41", "00", "04", "03",
              "42",    "00", "04",     "03", "43", "00", "04", "03", "44", "00"});
    // Nine bytes fill 0x25 to 0x2d, which meet the next write at 0x2e.
    test.sim({"write", name, "eeprom", "25", "07", "01", "02", "03", "04", "05", "06", "01", "01"});
    // These five bytes fill 0x2e to 0x32, so the tail's first byte lands at 0x33; a two-byte tail
    // ends at 0x34.
    Args last{"write", name, "eeprom", "2e", "01", "00", "33", "00", "35"};
    last.insert(last.end(), tail.begin(), tail.end());
    test.sim(last);
}

struct CameraCase {
    const char* rom;
    const char* memory;
};

// Every backend and storage kind, burned from the device: the storage ends as the engine's run of
// GO leaves the same camera.
TEST_F(BurnToolTest, BurnsEveryBackendFromTheDeviceAsGoDoes) {
    // The 694R0,02 and 637R0,02 tags each appear once with flash and once with EEPROM, so the same
    // ROM is checked on both storage kinds.
    const CameraCase cases[] = {
        {"232R0,01,00,00", "flash"}, {"694R0,01,20,05", "flash"},  {"583R0,01,30,05", "flash"},
        {"471R0,01,00,00", "flash"}, {"694R0,02,00,00", "flash"},  {"694R0,02,00,00", "eeprom"},
        {"637R0,02,00,00", "flash"}, {"637R0,02,00,00", "eeprom"},
    };
    int number = 0;
    for (const auto& each : cases) {
        const std::string name = "cam" + std::to_string(++number);
        SCOPED_TRACE(std::string(each.rom) + " " + each.memory);
        if (std::string(each.memory) == "eeprom")
            eepromCamera(*this, name, each.rom, {"11", "22"});
        else
            sim({"create", name, "--rom", each.rom});
        sim({"plug", name});
        // The snapshot is taken before the burn, so the GO run starts from what the device held
        // and not from what the burn left.
        const CameraFolderContents before = LoadCameraFolder(temp.path() / name);
        // With no source options, the burn takes its code from the camera itself.
        ASSERT_EQ(burn({}), burn_exit::Success) << out.str() << err.str();
        EXPECT_NE(out.str().find("RESULT: SUCCESS"), std::string::npos) << out.str();

        // The rig is built with the same tag and memory kind; its profile and images are then
        // replaced by the snapshot, so both runs start from identical storage.
        RunRig go(before.profile.romVersion, before.profile.memory);
        go.profile = before.profile;
        go.images = before.images;
        ASSERT_TRUE(go.run());
        // Both storages are compared, so a burn that leaves the right flash but changes the EEPROM
        // still fails.
        EXPECT_EQ(images(name).flash, Bytes(go.camera->flash().begin(), go.camera->flash().end()));
        EXPECT_EQ(images(name).eeprom,
                  Bytes(go.camera->eeprom().begin(), go.camera->eeprom().end()));
    }
}

// Burned from files: on serial flash the ROM code file of the separate-sources mode and the
// all-in-one file put the file's code at the storage's start; a compact EEPROM takes an all-in-one
// image of a whole EEPROM.
TEST_F(BurnToolTest, BurnsFromTheSourceFiles) {
    sim({"create", "donor", "--rom", "694R0,01,20,05"});
    // The donor's flash starts with 9a bc de f0; its dump to code.src in the temp folder is the
    // file every case below burns.
    sim({"write", "donor", "flash", "0", "9a", "bc", "de", "f0"});
    sim({"dump", "donor", "flash", "--out", "code.src"});
    const std::string code = (temp.path() / "code.src").string();
    const struct {
        const char* rom;
        const char* option;
    } cases[] = {
        {"232R0,01,00,00", "--rom"},        {"694R0,01,20,05", "--rom"},
        {"583R0,01,30,05", "--rom"},        {"471R0,01,00,00", "--rom"},
        {"232R0,01,00,00", "--all-in-one"}, {"694R0,01,20,05", "--all-in-one"},
        {"694R0,02,00,00", "--all-in-one"}, {"637R0,02,00,00", "--all-in-one"},
    };
    int number = 0;
    for (const auto& each : cases) {
        const std::string name = "cam" + std::to_string(++number);
        SCOPED_TRACE(std::string(each.rom) + " " + each.option);
        camera(name, {"--rom", each.rom});
        // Only the first four bytes are checked, which holds the file's code to address 0 under
        // both --rom and --all-in-one.
        ASSERT_EQ(burn({each.option, code}), burn_exit::Success) << out.str() << err.str();
        const Bytes flash = images(name).flash;
        EXPECT_EQ(Bytes(flash.begin(), flash.begin() + 4), (Bytes{0x9a, 0xbc, 0xde, 0xf0}));
    }
    // A compact EEPROM from an all-in-one file of another camera's EEPROM (the test's parameter
    // block is the CompactAe layout's).
    for (const char* rom : {"694R0,02,00,00"}) {
        SCOPED_TRACE(rom);
        // The name is "ee" plus the tag's first three characters, e.g. ee694.
        const std::string name = "ee" + std::string(rom, 3);
        // The donor's tail 77 88 differs from the target's 11 22, so the burned bytes at 0x33 show
        // which source was written.
        eepromCamera(*this, name + "-donor", rom, {"77", "88"});
        sim({"dump", name + "-donor", "eeprom", "--out", name + ".src"});
        eepromCamera(*this, name, rom, {"11", "22"});
        // Only the target is plugged; the donor serves only as the source of the dumped file.
        sim({"plug", name});
        ASSERT_EQ(burn({"--all-in-one", (temp.path() / (name + ".src")).string()}),
                  burn_exit::Success)
            << out.str() << err.str();
        const Bytes eeprom = images(name).eeprom;
        EXPECT_EQ(Bytes(eeprom.begin() + 0x33, eeprom.begin() + 0x35), (Bytes{0x77, 0x88}));
    }
}

// Each way a run fails has its exit code, and the JSON result names the step.
TEST_F(BurnToolTest, AFailedStepEndsWithItsExitCode) {
    const std::filesystem::path target = temp.path() / "target" / "x";
    // A directory now occupies the path x-AIO.SRC beside the target x, which the target files case
    // burns into with --save-all and expects to fail as TargetFiles.
    std::filesystem::create_directories(target.string() + "-AIO.SRC");
    const struct {
        const char* what;
        Args create;
        Args write;
        Args options;
        int exit;
        const char* step;
    } cases[] = {
        {"erase",
         {"--rom", "232R0,01,00,00", "--fail", "erase"},
         {},
         {},
         burn_exit::Erase,
         "ERASE"},
        {"blank check",
         {"--rom", "232R0,01,00,00", "--fail", "flip@100"},
         {"0", "12", "34", "56", "78"},
         {},
         burn_exit::Check,
         "CHECK"},
        {"program",
         {"--rom", "232R0,01,00,00", "--fail", "write@8900"},
         {},
         {},
         burn_exit::Prog,
         "PROG"},
        {"verify",
         {"--rom", "232R0,01,00,00", "--fail", "stuck@20"},
         // A whole ROM code whose byte 0x20 cannot be programmed to what the camera held.
         {"0",  "12", "34", "56", "78", "ff", "ff", "ff", "ff", "ff", "ff", "ff",
          "ff", "ff", "ff", "ff", "ff", "ff", "ff", "ff", "ff", "ff", "ff", "ff",
          "ff", "ff", "ff", "ff", "ff", "ff", "ff", "ff", "ff", "12"},
         {},
         burn_exit::Verify,
         "VERIFY"},
        {"crc16",
         {"--rom", "694R0,01,20,05", "--fail", "write@cf00"},
         {"c040", "0a", "03"},
         {},
         burn_exit::Crc16,
         "CRC16"},
        {"target files",
         {"--rom", "232R0,01,00,00"},
         {},
         {"--save-all", "--target", target.string()},
         burn_exit::TargetFiles,
         "TARGET FILES"},
        {"no task", {"--rom", "232R0,01,00,00"}, {}, {"--no-burn"}, burn_exit::Refused, ""},
        {"unreadable source",
         {"--rom", "232R0,01,00,00"},
         {},
         {"--rom", "missing.src"},
         burn_exit::NotStarted,
         "START"},
    };
    int number = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string name = "cam" + std::to_string(++number);
        camera(name, each.create);
        if (!each.write.empty()) {
            Args write{"write", name, "flash"};
            write.insert(write.end(), each.write.begin(), each.write.end());
            sim(write);
        }
        // Each case adds --json, so the last output line is the result event read below.
        Args options = each.options;
        options.push_back("--json");
        // The exit code is checked twice: once as the process result and once as the result
        // event's exit_code.
        EXPECT_EQ(burn(options), each.exit) << out.str() << err.str();
        const json result = events().back();
        EXPECT_EQ(result["event"], "result");
        EXPECT_EQ(result["result"], "FAILED");
        EXPECT_EQ(result["exit_code"], each.exit);
        // An empty step string in the table stands for a JSON null, as for "no task", which fails
        // before any step runs.
        EXPECT_EQ(result["step"], *each.step ? json(each.step) : json(nullptr));
    }
    // unplug with no name empties the bus, so the next burn finds no camera and reports No
    // Device!.
    sim({"unplug"});
    EXPECT_EQ(burn({}), burn_exit::NoCamera);
    EXPECT_NE(out.str().find("No Device!"), std::string::npos) << out.str();
}

// A pass in JSON: each step's start and end with its caption and seconds, and the result.
TEST_F(BurnToolTest, ThePassEventsCarryEveryField) {
    camera("cam", {"--rom", "232R0,01,00,00"});
    ASSERT_EQ(burn({"--json"}), burn_exit::Success) << err.str();
    std::vector<json> steps;
    std::vector<json> all = events();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.front(), (json{{"event", "message"},
                                 {"text", "Default driver mode!"},
                                 {"caption", ""},
                                 {"icon", "information"}}));
    // The second event is the pass, with left 1, since no --loop is given.
    EXPECT_EQ(all[1], (json{{"event", "pass"}, {"left", 1}}));
    for (const auto& event : all) {
        if (event["event"].get<std::string>().starts_with("step-"))
            steps.push_back(event);
    }
    const struct {
        const char* step;
        const char* working;
        const char* done;
    } expected[] = {{"ERASE", "ERASE.....", "ERASE DONE!\n"},
                    {"CHECK", "CHECK.....", "ERASE DATA OK!\n"},
                    {"PROG", "PROG.....", "PROG DONE!\n"},
                    {"VERIFY", "VERIFY.....", "Verify OK!\n"}};
    // Each of the four steps gives a started and a done event, in the table's order, so there are
    // 8 step events, started at even and done at odd indexes.
    ASSERT_EQ(steps.size(), 2 * std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const json& started = steps[2 * i];
        const json& done = steps[2 * i + 1];
        EXPECT_EQ(started, (json{{"event", "step-started"},
                                 {"step", expected[i].step},
                                 {"caption", expected[i].working}}));
        // The done event has exactly four fields: event, step, seconds and caption.
        EXPECT_EQ(done.size(), 4u);
        EXPECT_EQ(done["event"], "step-done");
        EXPECT_EQ(done["step"], expected[i].step);
        ASSERT_TRUE(done["seconds"].is_number());
        char time[32];
        // The caption ends with the event's own seconds in two decimals, e.g. seconds 0.5 makes
        // "PROG DONE!\n0.50 s".
        std::snprintf(time, sizeof time, "%.2f s", done["seconds"].get<double>());
        EXPECT_EQ(done["caption"], std::string(expected[i].done) + time);
    }
    const json& result = all.back();
    // The result has exactly five fields: event, result, exit_code, step and seconds.
    EXPECT_EQ(result.size(), 5u);
    EXPECT_EQ(result["event"], "result");
    EXPECT_EQ(result["result"], "SUCCESS");
    EXPECT_EQ(result["exit_code"], 0);
    EXPECT_TRUE(result["step"].is_null());
    EXPECT_TRUE(result["seconds"].is_number());
}

// A job file keeps a product's choices; its relative paths count from its folder and the command
// line wins over it.
TEST_F(BurnToolTest, AJobFileGivesTheChoicesAndOptionsOverrideIt) {
    sim({"create", "donor", "--rom", "232R0,01,00,00"});
    sim({"write", "donor", "flash", "0", "9a", "bc", "de", "f0"});
    std::filesystem::create_directories(temp.path() / "jobs");
    sim({"dump", "donor", "flash", "--out", "jobs/code.src"});
    camera("cam", {"--rom", "232R0,01,00,00"});
    const auto job = temp.path() / "jobs" / "product.toml";
    // rom names jobs/code.src relative to the job file's folder; the file turns verify off and
    // asks for two passes.
    std::ofstream(job) << "# product A\nrom = \"code.src\"\nverify = false\nloop = 2\n"
                          "flash-type = \"sst\"\n";
    // --verify overrides the file's verify = false, while loop = 2 from the file still holds.
    ASSERT_EQ(burn({"--job", job.string(), "--verify", "--json"}), burn_exit::Success) << err.str();
    int passes = 0;
    int verified = 0;
    for (const auto& event : events()) {
        // The comparisons are bool and add 0 or 1 to the counts.
        passes += event["event"] == "pass";
        verified += event["event"] == "step-done" && event["step"] == "VERIFY";
    }
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(verified, 2);
    const Bytes flash = images("cam").flash;
    EXPECT_EQ(Bytes(flash.begin(), flash.begin() + 4), (Bytes{0x9a, 0xbc, 0xde, 0xf0}));

    // Without the option, the file's choice stands: no VERIFY.
    ASSERT_EQ(burn({"--job", job.string(), "--json"}), burn_exit::Success) << err.str();
    // value returns null for events without a step field, and null never equals "VERIFY".
    for (const auto& event : events())
        EXPECT_NE(event.value("step", json()), "VERIFY");
}

TEST_F(BurnToolTest, BadArgumentsChangeNothing) {
    camera("cam", {"--rom", "232R0,01,00,00"});
    const CameraImages before = images("cam");
    const auto badJob = temp.path() / "bad.toml";
    // The unknown key makes this job file invalid; notToml is not valid TOML and nested puts rom
    // inside a table.
    std::ofstream(badJob) << "rom = \"x.src\"\nbogus = 1\n";
    const auto notToml = temp.path() / "not.toml";
    std::ofstream(notToml) << "rom = \n";
    const auto nested = temp.path() / "nested.toml";
    std::ofstream(nested) << "[sources]\nrom = \"x.src\"\n";
    // Each argument list is tried alone against the same plugged camera.
    const Args bad[] = {
        {"--bogus"},
        {"--loop", "0"},
        {"--loop", "101"},
        {"--flash-type", "fast"},
        {"--answer-recovery", "maybe"},
        {"--all-in-one", "a.src", "--rom", "b.src"},
        {"--ez-go", "--rom", "b.src"},
        {"--ez-go", "--loop", "2"},
        {"--descriptor", "d.sdat", "--keep-descriptor"},
        {"--ports", "0-3"},
        {"--ports", "3-1"},
        {"--ports", "1,x"},
        {"--port", "65"},
        {"--job", badJob.string()},
        {"--job", notToml.string()},
        {"--job", nested.string()},
        {"--job", (temp.path() / "missing.toml").string()},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(burn(args), burn_exit::BadArguments);
        // A rejected run writes nothing to the output and exactly one line to the errors.
        EXPECT_TRUE(out.str().empty()) << out.str();
        const std::string errors = err.str();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
    // Rejection happens before any work: the flash is unchanged and no log folder was created.
    EXPECT_EQ(images("cam").flash, before.flash);
    EXPECT_FALSE(std::filesystem::exists(work() / "log"));
}

TEST_F(BurnToolTest, HelpDocumentsEveryExitCode) {
    ASSERT_EQ(burn({"--help"}), burn_exit::Success);
    // Every exit code row's meaning text must appear somewhere in the help output.
    for (const auto& row : kBurnExits)
        EXPECT_NE(out.str().find(std::string(row.meaning)), std::string::npos) << row.meaning;
}

} // namespace
} // namespace tindrel::test
