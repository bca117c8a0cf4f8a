/*
 * Drives the main window's service buttons against a simulated camera and checks what each leaves
 * behind: flash contents, message boxes, button captions, window texts and the model's remembered
 * choices. Most tests use this fixture's start, which makes the flash non-blank first; the caption
 * test builds its own window over a host that traces every caption it sets. messages() takes the
 * boxes from the host, so each call sees only the boxes shown since the one before.
 */
#include "ui/main/MainWindowIds.h"
#include "ui/main/WindowFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string_view>

namespace tindrel {
namespace {

namespace fs = std::filesystem;
namespace m = main_id;

class ServiceHandlersTest : public test::WindowFixture {
protected:
    // A camera whose first flash bytes hold data.
    CTindrelDlg& start(CameraProfile profile = {}) {
        CameraImages images = BlankImages(profile);
        // 0x5A in the first 0x100 bytes makes the flash non-blank, so an all-0xFF flash after an
        // erase shows the erase really wrote it; the rest stays as BlankImages made it.
        std::fill(images.flash.begin(), images.flash.begin() + 0x100, 0x5A);
        return WindowFixture::start(profile, std::move(images));
    }
};

TEST_F(ServiceHandlersTest, EraseSfBlanksTheFlashAndRemembersTheChip) {
    auto& w = start();
    w.check(m::AutoReset, false);
    w.userClick(m::EraseSf);
    const auto flash = camera->flash();
    // Every byte of the flash must read 0xFF, not only the 0x100 that were filled.
    EXPECT_TRUE(std::all_of(flash.begin(), flash.end(), [](auto b) { return b == 0xFF; }));
    const auto shown = messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, "SF Erase OK!");
    // After the erase the button is back on its idle caption; the caption test shows it passing
    // through "Verify.." first.
    EXPECT_EQ(w.text(m::EraseSf), "Erase SF");
    // The erase also records which flash chip it found, and the default profile's chip reads as
    // the Mxic family.
    ASSERT_TRUE(state().choices.flashIdentity);
    EXPECT_EQ(state().choices.flashIdentity->family, FlashFamily::Mxic);
}

TEST_F(ServiceHandlersTest, SfTypeAndBlockProtectStatus) {
    CameraProfile profile;
    // 0x0C sets status bits 2 and 3 together and reads "Enable"; the next test sets bit 2 alone
    // (0x04) and reads "Disable", so both bits are needed.
    profile.flashStatus = 0x0C;
    auto& w = start(profile);
    w.command(m::SfType);
    auto shown = messages();
    // The SF Type command shows exactly one box, captioned with the command and naming the chip
    // family and part.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "SF Type");
    EXPECT_EQ(shown[0].text, "MXIC: MX25L8005");
    w.userClick(m::BpStatus);
    EXPECT_EQ(w.text(m::BpStatus), "BP0/BP1 Enable");
}

TEST_F(ServiceHandlersTest, OneBlockProtectBitAloneReadsDisabled) {
    CameraProfile profile;
    profile.flashStatus = 0x04;
    auto& w = start(profile);
    w.userClick(m::BpStatus);
    EXPECT_EQ(w.text(m::BpStatus), "BP0/BP1 Disable");
}

// The captions a control showed one after another, as the scripted host traces them.
std::vector<std::string> captionsOf(const std::string& trace, ControlId id) {
    // For an id of 1234 the marker is ` 1234 "`, so the line `caption 1234 "Erase.."` yields
    // Erase..: the text starts after the marker and drops the line's last character, the closing
    // quote.
    const std::string marker = " " + std::to_string(id) + " \"";
    std::vector<std::string> captions;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(marker);
        // Only lines starting "caption " count; other traced lines that mention the same id are
        // skipped.
        if (line.starts_with("caption ") && at != std::string::npos)
            captions.push_back(
                line.substr(at + marker.size(), line.size() - at - marker.size() - 1));
    }
    return captions;
}

TEST(ServiceHandlersCaptions, AnEraseShowsItsPhasesOnThePressedButton) {
    std::ostringstream trace;
    ScriptedHost host("Tindrel", &trace);
    test::TempFolder folder;
    CameraImages images = BlankImages(CameraProfile{});
    images.flash[0xC034] = 0x3C; // the protection byte of the default Fixed694 camera
    SimulatedCamera camera(CameraProfile{}, std::move(images));
    TindrelModel model;
    CTindrelDlg window(host, model, camera, folder.path());
    host.createWindow(window);
    window.check(m::AutoReset, false);
    // Emptying the trace after the window is built and AutoReset is cleared leaves only what the
    // two clicks produce.
    trace.str("");
    window.userClick(m::Mxic);
    window.userClick(m::EraseSf);
    // The MXIC button shows erase and verify phases before going back to its own caption; Erase SF
    // shows only the verify phase before its idle text.
    EXPECT_EQ(captionsOf(trace.str(), m::Mxic),
              (std::vector<std::string>{"Erase..", "Verify..", "MXIC"}));
    EXPECT_EQ(captionsOf(trace.str(), m::EraseSf),
              (std::vector<std::string>{"Verify..", "Erase SF"}));
    // The MXIC erase lifts the protection with the byte on the device; Erase SF then finds it
    // erased.
    EXPECT_EQ(captionsOf(trace.str(), m::WriteProtectValue),
              (std::vector<std::string>{"3c", "ff"}));
}

TEST_F(ServiceHandlersTest, ChecksumOfAChosenFile) {
    auto& w = start();
    const auto file = folder / "sum.bin";
    // FF, FF and 01 sum to 255 + 255 + 1 = 511, the decimal text checked below.
    std::ofstream(file, std::ios::binary) << "\xFF\xFF\x01";
    // The queued answer is what the file dialog opened by the click returns.
    host.queueAnswer({AnswerKind::File, file.string()});
    w.userClick(m::CheckSumFile);
    EXPECT_EQ(w.text(m::CheckSumPath), file.string());
    EXPECT_TRUE(w.isEnabled(m::Sum));
    w.userClick(m::Sum);
    EXPECT_EQ(w.text(m::SumResult), "511");
    // Sum goes disabled once it has shown a result.
    EXPECT_FALSE(w.isEnabled(m::Sum));
    EXPECT_TRUE(messages().empty());
}

TEST_F(ServiceHandlersTest, RomDumpWritesTheRangeBesideTheTarget) {
    auto& w = start();
    w.setText(m::TargetPath, (folder / "out").string());
    // The bounds are hex text; 0x10 through 0x1F inclusive is 16 bytes, the file size checked
    // below.
    w.setText(m::RomDumpFrom, "10");
    w.setText(m::RomDumpTo, "1f");
    w.command(m::RomDump);
    EXPECT_EQ(messages().back().text, "Rom Dump OK!");
    // The dump's name is the target path with "-ROM.BIN" appended.
    EXPECT_EQ(fs::file_size(folder / "out-ROM.BIN"), 16u);
}

TEST_F(ServiceHandlersTest, ModifyInfSettingReportsThePatchedDriverFile) {
    auto& w = start();
    fs::create_directories(folder / "Driver");
    // The handler finds its .inf file under the folder's Driver directory; a bare [Strings]
    // section is enough for it to report success.
    std::ofstream(folder / "Driver" / "qr81734.inf", std::ios::binary) << "[Strings]\r\n";
    w.userType(m::Vid, "1F3A");
    w.userType(m::Pid, "62C0");
    w.userClick(m::ModifyInf);
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Modify inf ok!\nPlease copy file to c:\\windows\\inf.");
    EXPECT_EQ(shown[0].icon, Icon::Information);
}

// The version fields and the ROM version come from the camera as 8-bit text in the platform's code
// page; the window shows them as that code page's characters.
TEST_F(ServiceHandlersTest, DeviceTextsShowInTheirCodePage) {
    CameraProfile profile;
    // Byte 4 of the ROM version, 0xE9, shows in the title as é.
    profile.romVersion[4] = 0xE9;
    CameraImages images = BlankImages(profile);
    const auto put = [&](std::size_t address, std::string_view bytes) {
        std::copy(bytes.begin(), bytes.end(), images.flash.begin() + address);
    };
    // In the code page 0x99, 0x80 and 0x85 show as ™, € and …, and below 0x8D and 0x9F show as
    // U+008D and Ÿ, as the expected text gives them.
    put(0x0153, "V\x99\x80\x85!");
    // The explicit length writes the \0 that ends the text; a view built from the bare literal
    // would stop before it.
    put(0x0FDA, std::string_view("Caf\xE9\0", 5));
    put(0x0FE4, std::string_view("\x8D\x9F\0", 3));
    auto& w = WindowFixture::start(profile, std::move(images));
    EXPECT_EQ(w.title(), "ZELTO 694R\u00E9 v1");
    w.userClick(m::FirmwareVersion);
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    // The firmware version box joins the three texts with newlines, in the order of their flash
    // addresses.
    EXPECT_EQ(shown[0].text, "V\u2122\u20AC\u2026!\nCaf\u00E9\n\u008D\u0178");
}

TEST_F(ServiceHandlersTest, ForceCpuRateFollowsItsBox) {
    auto& w = start();
    w.userClick(m::ForceCpuRate);
    // Each click toggles the box, and the model's forceCpuRate follows it at once.
    EXPECT_TRUE(state().choices.forceCpuRate);
    w.userClick(m::ForceCpuRate);
    EXPECT_FALSE(state().choices.forceCpuRate);
}

} // namespace
} // namespace tindrel
