/*
 * Builds simulated cameras whose flash or EEPROM image is seeded with parameter bytes at given
 * addresses, opens the main dialog through the Qt host, issues the "Edit Parameter" command and
 * finds the parameter editor's window by its dialog type. ShootEveryPage checks that the editor's
 * tab sheet has the expected page count and saves one picture per page. The slider test reads the
 * range and value that a Brightness slider gets from the seeded data. Widgets are found by the
 * "control-<id>" object name that the host's windows carry.
 */
#include "device/sim/SimulatedCamera.h"
#include "qt/QtHost.h"
#include "support/QtDialogWindows.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/TindrelDlg.h"
#include "ui/params/EditorBlocks.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace tindrel {
namespace {

using test::Bytes;

// Saves a picture of the editor with the page at index in front, in the build folder.
void SavePage(QWidget& window, QTabWidget& tabs, int index, const std::string& name) {
    // Making the page current before the grab puts that page, not whichever was in front, into the
    // picture.
    tabs.setCurrentIndex(index);
    const auto shot = std::filesystem::path(TINDREL_SCREENSHOT_DIR) / (name + ".png");
    // The old picture is removed first, so the size check can only pass on a file this run wrote.
    std::filesystem::remove(shot);
    ASSERT_TRUE(window.grab().save(QString::fromStdString(shot.string())));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

// One camera case: name goes into the picture file names, rom and memory go into the profile, and
// memory also picks which image the places are copied into.
struct EditorCamera {
    const char* name;
    RomVersionBytes rom;
    MemoryKind memory;
    // Where the parameter bytes go in the flash or the EEPROM.
    std::vector<std::pair<std::uint32_t, Bytes>> places;
    // The exact tab count the editor must show; it is asserted before any picture is taken.
    std::size_t pages;
};

// Opens the editor from the main window's "Edit Parameter" on a camera whose storage holds
// parameters, and saves a picture of every page: "parameter-editor-<camera>-<n>.png".
void ShootEveryPage(const EditorCamera& camera) {
    QtHost host;
    CameraProfile profile;
    profile.romVersion = camera.rom;
    profile.memory = camera.memory;
    CameraImages images = BlankImages(profile);
    // Each block is copied at its byte address into the EEPROM image for an EEPROM camera and into
    // the flash image otherwise; std::copy checks no bounds, so every address plus block length
    // must fit in the blank image.
    for (const auto& [address, bytes] : camera.places) {
        auto& storage = camera.memory == MemoryKind::Eeprom ? images.eeprom : images.flash;
        std::copy(bytes.begin(), bytes.end(), storage.begin() + address);
    }
    SimulatedCamera device(profile, std::move(images));
    TindrelModel model;
    CTindrelDlg dialog(host, model, device, std::filesystem::temp_directory_path());
    host.createWindow(dialog);
    dialog.show(true);
    dialog.command(main_id::AioEditParameter);
    // WindowShowing yields null when no SetParamDialog window is visible, hence the assertion
    // before it is used.
    DialogWindow* window = test::WindowShowing<SetParamDialog>();
    ASSERT_NE(window, nullptr);
    SetParamDialog* editor = &test::DialogOf<SetParamDialog>(*window);
    EXPECT_EQ(window->windowTitle(), "Setting");
    auto* tabs =
        window->findChild<QTabWidget*>(QStringLiteral("control-%1").arg(SetParamDialog::kSheet));
    ASSERT_NE(tabs, nullptr);
    // count() is an int; it is cast to compare with the size_t page count.
    ASSERT_EQ(static_cast<std::size_t>(tabs->count()), camera.pages);
    for (int i = 0; i < tabs->count(); ++i)
        SavePage(*window, *tabs, i,
                 std::string("parameter-editor-") + camera.name + "-" + std::to_string(i + 1));
    // The editor is hidden before the main dialog that opened it.
    editor->show(false);
    dialog.show(false);
}

TEST(ParameterEditorQtTest, EveryPageOfAFixed471Camera) {
    // Serial flash with a single fixed block at 0x5800; the editor is expected to show seven
    // pages.
    ShootEveryPage({"fixed471",
                    {'4', '7', '1', 'R', '0', 0, 0, 0},
                    MemoryKind::SerialFlash,
                    {{0x5800, test::FixedBlock(true, true)}},
                    7});
}

TEST(ParameterEditorQtTest, EveryPageOfACompactVideoCamera) {
    // Four blocks: the base at 0, five bytes at 0x5100, 32 bytes of 0x10 at 0x5500 and the video
    // control data at 0x1000, for three pages.
    const Bytes base = test::CompactBase("637", {10, 12, 14, 8}, 0x04, false);
    ShootEveryPage({"compact-video",
                    {'6', '3', '7', 'R', '0', 2, 0, 0},
                    MemoryKind::SerialFlash,
                    {{0, base},
                     {0x5100, {5, 1, 2, 3, 4}},
                     {0x5500, Bytes(32, 0x10)},
                     {0x1000, test::VideoControlData()}},
                    3});
}

TEST(ParameterEditorQtTest, TheCapabilitiesOfACompactAeEepromCamera) {
    // The only block sits at address 0 of the EEPROM, and the editor shows a single page.
    ShootEveryPage({"compact-ae",
                    {'6', '9', '4', 'R', '0', 2, 0, 0},
                    MemoryKind::Eeprom,
                    {{0, test::CompactBase("694", {10, 12, 14, 8}, 0x64, true)}},
                    1});
}

// The Brightness slider of a CompactVideo camera (DEF 0x21, MIN 0, MAX 0x101) through the Qt host.
TEST(ParameterEditorQtTest, SlidersShowTheirRange) {
    QtHost host;
    CameraProfile profile;
    profile.romVersion = {'6', '3', '7', 'R', '0', 2, 0, 0};
    CameraImages images = BlankImages(profile);
    const Bytes base = test::CompactBase("637", {10, 12, 14, 8}, 0x04, false);
    std::copy(base.begin(), base.end(), images.flash.begin());
    // One byte at 0x5100 here, where the page test writes five bytes starting with 5.
    images.flash[0x5100] = 1;
    const Bytes data = test::VideoControlData();
    std::copy(data.begin(), data.end(), images.flash.begin() + 0x1000);
    SimulatedCamera device(profile, std::move(images));
    TindrelModel model;
    CTindrelDlg dialog(host, model, device, std::filesystem::temp_directory_path());
    host.createWindow(dialog);
    // The command is sent without first showing the main dialog; the editor's window is still
    // found showing.
    dialog.command(main_id::AioEditParameter);
    DialogWindow* window = test::WindowShowing<SetParamDialog>();
    ASSERT_NE(window, nullptr);
    // Control 1193 is the Brightness slider named in the test's comment; its range and position
    // must come from the video control data at 0x1000.
    auto* slider = window->findChild<QSlider*>(QStringLiteral("control-1193"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 0x101);
    EXPECT_EQ(slider->value(), 0x21);
}

} // namespace
} // namespace tindrel
