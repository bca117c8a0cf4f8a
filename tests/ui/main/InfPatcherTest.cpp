/*
 * Checks ModifyInfSetting on a sample driver file laid out in a temporary folder: which lines it
 * rewrites, how it finds the file, and whether refused ids, a missing file or a failed write leave
 * the file as it was. Results are compared through refusal, which turns success into an empty
 * string.
 */
#include "ui/main/InfPatcher.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tindrel {
namespace {

namespace fs = std::filesystem;

// Two install lines carry the hardware id with its MI_00 suffix, and the Strings section carries
// the description. These three are the entries the patcher rewrites.
const char* kInf = "[Version]\r\nSignature=\"$CHICAGO$\"\r\n\r\n"
                   "[Zelto]\r\n%USB\\VID_1F3A&PID_62FF.DeviceDesc%=QR81734.Dev, "
                   "USB\\VID_1F3A&PID_62FF&MI_00\r\n\r\n"
                   "[Zelto.NTamd64]\r\n%USB\\VID_1F3A&PID_62FF.DeviceDesc%=QR81734.Dev.x64, "
                   "USB\\VID_1F3A&PID_62FF&MI_00\r\n\r\n"
                   "[Strings]\r\nUSB\\VID_1F3A&PID_62FF.DeviceDesc=\"Old Name\"\r\n";

class InfPatcherTest : public ::testing::Test {
protected:
    // The sample is written in binary so its CRLF line ends reach the file unchanged.
    fs::path writeInf(const char* driverFolder, const char* name) {
        fs::create_directories(dir / driverFolder);
        std::ofstream(dir / driverFolder / name, std::ios::binary) << kInf;
        return dir / driverFolder / name;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The message of a refused patch; empty when the patch went through.
    static std::string refusal(const Result<void>& result) {
        return result ? std::string() : result.message().text;
    }

    // Each test its own folder, so test runs side by side never share one.
    test::TempFolder folder;
    // This member is declared after folder, so the reference binds to a folder that already
    // exists.
    const fs::path& dir = folder.path();
};

TEST_F(InfPatcherTest, WritesTheThreeEntries) {
    const auto inf = writeInf("Driver", "qr81734.inf");
    EXPECT_EQ(refusal(ModifyInfSetting(dir, "1F3A", "62C0")), "");
    // Only the ids after the comma change, and the DeviceDesc keys keep the old PID. The
    // description is replaced by a fixed text.
    const std::string expected =
        "[Version]\r\nSignature=\"$CHICAGO$\"\r\n\r\n"
        "[Zelto]\r\n%USB\\VID_1F3A&PID_62FF.DeviceDesc%=QR81734.Dev, "
        "USB\\VID_1F3A&PID_62C0&MI_00\r\n\r\n"
        "[Zelto.NTamd64]\r\n%USB\\VID_1F3A&PID_62FF.DeviceDesc%=QR81734.Dev.x64, "
        "USB\\VID_1F3A&PID_62C0&MI_00\r\n\r\n"
        "[Strings]\r\nUSB\\VID_1F3A&PID_62FF.DeviceDesc=\"Zelto UVC Camera\"\r\n";
    EXPECT_EQ(read(inf), expected);
}

TEST_F(InfPatcherTest, FindsTheFileWhateverItsLetterCase) {
    const auto inf = writeInf("DRIVER", "QR81734.INF");
    // Folder and file names match in any letter case, and the new ids are written in the case they
    // were given.
    EXPECT_EQ(refusal(ModifyInfSetting(dir, "abcd", "EF01")), "");
    EXPECT_NE(read(inf).find("USB\\VID_abcd&PID_EF01&MI_00"), std::string::npos);
}

TEST_F(InfPatcherTest, BadIdsAndMissingFileChangeNothing) {
    const auto inf = writeInf("Driver", "qr81734.inf");
    struct Case {
        const char* vid;
        const char* pid;
        const char* message;
    };
    // VID and PID must be four characters each; when both are wrong, a single combined message is
    // returned.
    const Case cases[] = {
        {"", "", "invoid VID and PID.\nthey should like 1f3a and 62c0"},
        {"1F3A5", "62C0", "invoid VID which is like 1f3a"},
        {"1F3A", "62C", "invoid PID which is like 62c0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(ModifyInfSetting(dir, c.vid, c.pid)), c.message) << c.vid << "/" << c.pid;
    EXPECT_EQ(read(inf), kInf);
    // A folder with no driver file beneath it is refused with a message naming the file.
    EXPECT_EQ(refusal(ModifyInfSetting(dir / "elsewhere", "1F3A", "62C0")), "No found qr81734.inf");
}

TEST_F(InfPatcherTest, AFailedWriteIsNotReportedAsDone) {
    const auto inf = writeInf("Driver", "qr81734.inf");
    // The file is replaced through a temporary beside it; a folder in its place blocks the write.
    fs::create_directories(dir / "Driver" / "qr81734.inf.tmp");
    EXPECT_EQ(refusal(ModifyInfSetting(dir, "1F3A", "62C0")),
              "Modify inf failed! Can't write qr81734.inf.");
    EXPECT_EQ(read(inf), kInf);
}

} // namespace
} // namespace tindrel
