/*
 * Runs the library check on the simulator's shared object and on broken libraries and reads its
 * exit code and output. A pass lists the exported functions, shows the plugged camera's ROM
 * version and storage, closes and prints "Smoke passed."; a failure exits with 1, with the reason
 * on standard output, or on standard error when the file will not load.
 */
#include "LibraryCheck.h"

#include "device/sim/CameraBus.h"
#include "device/sim/CameraFolder.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace tindrel {
namespace {

struct CheckRun {
    int exit;
    std::string out;
    std::string err;
};

// The library path is the only argument; both streams are captured so a test can search them.
CheckRun Check(const std::string& library) {
    std::ostringstream out;
    std::ostringstream err;
    const int exit = RunLibraryCheck({library}, out, err);
    return {exit, out.str(), err.str()};
}

class LibraryCheckTest : public ::testing::Test {
protected:
    // The simulator's library finds its bus through this variable, so each test starts on an empty
    // bus of its own; the 1 overwrites any value set outside.
    void SetUp() override { setenv("TINDREL_SIM_BUS", bus_.path().c_str(), 1); }
    void TearDown() override { unsetenv("TINDREL_SIM_BUS"); }

    test::TempFolder bus_;
};

TEST_F(LibraryCheckTest, TheSimulatorsSharedObjectPassesOnAPluggedCamera) {
    CameraProfile profile;
    profile.romVersion = {'6', '3', '7', 'R', '0', 2, 0, 0};
    profile.memory = MemoryKind::Eeprom;
    const auto folder = bus_.path() / "camera";
    std::filesystem::create_directories(folder);
    WriteCameraFolder(folder, {profile, BlankImages(profile)});
    PlugCamera(bus_.path(), folder);
    const CheckRun run = Check(SIM_DEVICE_LIBRARY);
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("  ReqToDriver\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("MISSING"), std::string::npos) << run.out;
    // The ROM bytes are printed in hex, so '6' shows as 36, followed by the title and class read
    // from them.
    EXPECT_NE(run.out.find("  ROM version: 36 33 37 52 30 02 00 00 (ZELTO 637R0 v2, CompactVideo)\n"
                           "  storage: EEPROM\n  closed\nSmoke passed.\n"),
              std::string::npos)
        << run.out;
}

TEST_F(LibraryCheckTest, FailsClearly) {
    struct Case {
        std::string library;
        std::string says;
    };
    const Case cases[] = {
        // The simulator with no camera plugged reports no device.
        {SIM_DEVICE_LIBRARY, "Smoke (read-only):\nNo Device!\nSmoke failed.\n"},
        {MISSING_FUNCTION_LIBRARY, "  SF_CMDread_Status  MISSING\n"},
        {OUT_OF_RANGE_LIBRARY, "GetRomVersion Failed!\nSmoke failed.\n"},
    };
    for (const Case& c : cases) {
        const CheckRun run = Check(c.library);
        EXPECT_EQ(run.exit, 1) << c.library;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
    const CheckRun absent = Check((bus_.path() / "absent.so").string());
    EXPECT_EQ(absent.exit, 1);
    EXPECT_NE(
        absent.err.find("Cannot load the device library " + (bus_.path() / "absent.so").string()),
        std::string::npos)
        << absent.err;
}

} // namespace
} // namespace tindrel
