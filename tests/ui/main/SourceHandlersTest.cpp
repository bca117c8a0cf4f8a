/*
 * Checks how the main window's source radios load files into the burn image and the model: the
 * parameter file, the ROM code file and the all-in-one image, each group with a File radio, a
 * Flash radio and a path box. pickFile and pickNothing queue the dialog's answer before clicking,
 * because the click opens the file dialog. Choosing a file fills the image and sets the model's
 * flags, and clicking Flash clears the path and those flags. A second fixture swaps in cameras
 * that vanish or fail before the click and checks what each group keeps.
 */
#include "image/Sections.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/PluggedWindowFixture.h"
#include "ui/main/WindowFixture.h"

#include <gtest/gtest.h>
#include <numeric>

namespace tindrel {
namespace {

namespace m = main_id;

// Bytes run 1, 2, 3 and wrap from 255 to 0, so neighbouring bytes differ and a misplaced copy
// shows.
std::vector<std::uint8_t> pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

class SourceHandlersTest : public test::WindowFixture {
protected:
    void pickFile(ControlId radio, const std::filesystem::path& file) {
        host.queueAnswer({AnswerKind::File, file.string()});
        window->userClick(radio);
    }
    void pickNothing(ControlId radio) {
        host.queueAnswer({AnswerKind::Cancel, ""});
        window->userClick(radio);
    }
};

TEST_F(SourceHandlersTest, ParameterFileIsLoadedAndGivenBackToTheDevice) {
    auto& w = start();
    w.userClick(m::SeparateMode);
    // 3840 bytes is 0xF00, the size FixedBlock gives a fixed parameter block.
    const auto data = pattern(3840);
    pickFile(m::ParamFile, folder.write("line.dat", data));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(w.isChecked(m::ParamFile));
    EXPECT_FALSE(w.isChecked(m::ParamFlash));
    // The path box shows the file name only, not its folder.
    EXPECT_EQ(w.text(m::ParamPath), "line.dat");
    EXPECT_TRUE(state().parameters.ParametersLoaded);
    const auto block = state().image->section(SectionId::Parameters).bytes();
    // The parameter section must start with the file's bytes.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), block.begin()));

    w.userClick(m::ParamFlash);
    EXPECT_EQ(w.text(m::ParamPath), "");
    EXPECT_FALSE(state().parameters.ParametersLoaded);
}

// While a run holds the model, the handlers that would change it do nothing: no file dialog,
// no mode switch, no step flag.
TEST_F(SourceHandlersTest, HandlersLeaveTheModelAloneWhileARunHoldsIt) {
    auto& w = start();
    w.userClick(m::SeparateMode);
    {
        // The run holds the model until it leaves this scope; StateBetweenRuns would throw
        // meanwhile, so the checks on the state come after the block.
        auto run = model.beginRun();
        ASSERT_TRUE(run);
        w.userClick(m::ParamFile);
        w.userClick(m::AllInOneMode);
        w.userClick(m::StepErase);
        EXPECT_FALSE(host.takeProblem()) << "no file dialog was opened";
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(w.isEnabled(m::ParamFile)) << "the separate-sources controls stay";
    }
    EXPECT_TRUE(state().choices.separateSourcesMode);
    EXPECT_FALSE(state().parameters.ParametersLoaded);
    // erase stays 1, its value before StepErase was clicked.
    EXPECT_EQ(state().choices.steps.erase, 1);
}

TEST_F(SourceHandlersTest, CancelledPicksRevertToFlashWithTheFocusThere) {
    auto& w = start();
    w.userClick(m::SeparateMode);
    pickNothing(m::ParamFile);
    EXPECT_TRUE(w.isChecked(m::ParamFlash));
    EXPECT_FALSE(w.isChecked(m::ParamFile));
    EXPECT_EQ(w.focus(), m::ParamFlash);
    pickNothing(m::RomFile);
    EXPECT_TRUE(w.isChecked(m::RomFlash));
    // Cancelling the ROM pick leaves the image taking its ROM code from flash.
    EXPECT_FALSE(state().image->RomCodeFromFile);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SourceHandlersTest, RomCodeShorterThanTheBypassIsRefused) {
    CameraProfile profile;
    // With bypassLength 0x100 the 0x80-byte file below is too short and the 0x200-byte one is long
    // enough.
    profile.bypassLength = 0x100;
    auto& w = start(profile);
    w.userClick(m::SeparateMode);
    pickFile(m::RomFile, folder.write("short.bin", pattern(0x80)));
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Incorrect Source File");
    EXPECT_EQ(shown[0].icon, Icon::Error);
    EXPECT_TRUE(w.isChecked(m::RomFlash));
    EXPECT_FALSE(w.isChecked(m::RomFile));
    // The refused file's path stays in view.
    EXPECT_NE(w.text(m::RomPath).find("short.bin"), std::string::npos);

    // A second file that is long enough replaces the refused one with no message.
    pickFile(m::RomFile, folder.write("code.bin", pattern(0x200)));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(w.isChecked(m::RomFile));
    EXPECT_NE(w.text(m::RomPath).find("code.bin"), std::string::npos);
}

TEST_F(SourceHandlersTest, AllInOneFileIsSplitAndTheModeStays) {
    auto& w = start();
    // A whole 0x10000-byte image; with the pattern, image[0xC000] is (0xC000 + 1) mod 256 = 1.
    const auto image = pattern(0x10000);
    pickFile(m::AioFile, folder.write("line.SRC", image));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(w.isChecked(m::AioFile));
    EXPECT_FALSE(w.isChecked(m::AioFlash));
    EXPECT_TRUE(w.isChecked(m::AllInOneMode));
    EXPECT_EQ(w.text(m::AioPath), "line.SRC");
    // Taken by reference, so the checks after the AioFlash click read the same image.
    auto& burn = *state().image.get();
    EXPECT_TRUE(burn.RomCodeFromFile);
    EXPECT_TRUE(burn.SensorTableFromFile);
    // Fixed694: parameters at 0xC000 of the image.
    EXPECT_EQ(burn.section(SectionId::Parameters).bytes()[0], image[0xC000]);

    w.userClick(m::AioFlash);
    // AioFlash keeps all-in-one mode and clears every file flag, including the parameters loaded
    // from the image.
    EXPECT_TRUE(w.isChecked(m::AllInOneMode));
    EXPECT_EQ(w.text(m::AioPath), "");
    EXPECT_FALSE(burn.RomCodeFromFile);
    EXPECT_FALSE(burn.SensorTableFromFile);
    EXPECT_FALSE(state().parameters.ParametersLoaded);
}

TEST_F(SourceHandlersTest, SeparateModeEndsTheAllInOneParameterSource) {
    auto& w = start();
    pickFile(m::AioFile, folder.write("line.SRC", pattern(0x10000)));
    // AioSourceFlag marks parameters that came from the all-in-one image.
    EXPECT_TRUE(state().parameters.AioSourceFlag);
    // A parameter file picked in the separate mode must be saved as such, not as an image.
    w.userClick(m::SeparateMode);
    EXPECT_TRUE(state().choices.separateSourcesMode);
    EXPECT_FALSE(state().parameters.AioSourceFlag);
    EXPECT_TRUE(messages().empty());
}

// What each source group shows when its camera is gone or broken by the time its "File:" radio is
// clicked: the groups differ in what they keep.
class SourcePickConnectionTest : public test::PluggedWindowFixture {};

TEST_F(SourcePickConnectionTest, EachGroupShowsAFailedConnectionItsOwnWay) {
    // Unplugged takes the camera off the bus, Broken plugs one that fails to start, and
    // NoRomVersion plugs one whose ROM version read faults.
    enum class Camera { Unplugged, Broken, NoRomVersion };
    struct Case {
        const char* label;
        Camera camera;
        ControlId fileRadio;
        ControlId flashRadio;
        ControlId path;
        std::string message;
        bool fileChecked;
        std::string pathText; // "*" stands for the chosen file's whole path
        bool focusOnFlash;
    };
    const Case cases[] = {
        // The ROM code file is chosen before the camera is opened and stays in view unless the
        // camera failed to start.
        {"rom unplugged", Camera::Unplugged, m::RomFile, m::RomFlash, m::RomPath, "No Device!",
         false, "*", false},
        {"rom broken", Camera::Broken, m::RomFile, m::RomFlash, m::RomPath, "Camera Init Failed!",
         false, "", false},
        {"rom no version", Camera::NoRomVersion, m::RomFile, m::RomFlash, m::RomPath,
         "GetRomVersion Failed!", false, "*", false},
        // The parameter file is asked for only once the camera is open.
        {"parameters unplugged", Camera::Unplugged, m::ParamFile, m::ParamFlash, m::ParamPath,
         "No Device!", false, "old.dat", true},
        {"parameters broken", Camera::Broken, m::ParamFile, m::ParamFlash, m::ParamPath,
         "Camera Init Failed!", false, "", true},
        {"parameters no version", Camera::NoRomVersion, m::ParamFile, m::ParamFlash, m::ParamPath,
         "GetRomVersion Failed!", false, "", true},
        // Without a camera the all-in-one radios stay as clicked.
        {"all-in-one unplugged", Camera::Unplugged, m::AioFile, m::AioFlash, m::AioPath,
         "No Device!", true, "old.dat", false},
        {"all-in-one broken", Camera::Broken, m::AioFile, m::AioFlash, m::AioPath,
         "Camera Init Failed!", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with a freshly plugged good camera and a new window, and window.reset()
        // at the end closes that window before the next case.
        plug("good");
        auto& w = start();
        // The all-in-one group works in the default mode; the other two groups need the separate
        // mode.
        if (c.fileRadio != m::AioFile)
            w.userClick(m::SeparateMode);
        // Draining the messages here leaves only the one the radio click shows.
        messageTexts();
        // "old.dat" tells whether the group kept the old path, put the chosen file's path in its
        // place or cleared it.
        w.setText(c.path, "old.dat");
        switch (c.camera) {
        case Camera::Unplugged:
            UnplugCamera(bus);
            break;
        case Camera::Broken:
            plugBrokenCamera();
            break;
        case Camera::NoRomVersion: {
            CameraProfile profile;
            profile.faults.push_back({FaultKind::RomVersion, 0});
            plug("no-version", profile);
            break;
        }
        }
        const auto chosen = folder.write("chosen.bin", std::vector<std::uint8_t>(0x100, 0x5A));
        // Only the ROM radio gets an answer queued, and queuedAnswers of 0 afterwards shows its
        // click used that answer.
        if (c.fileRadio == m::RomFile)
            host.queueAnswer({AnswerKind::File, chosen.string()});
        w.userClick(c.fileRadio);
        EXPECT_EQ(messageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(w.isChecked(c.fileRadio), c.fileChecked);
        EXPECT_EQ(w.isChecked(c.flashRadio), !c.fileChecked);
        // "*" is replaced by the chosen file's whole path before comparing.
        EXPECT_EQ(w.text(c.path), std::string(c.pathText) == "*" ? chosen.string() : c.pathText);
        EXPECT_EQ(w.focus() == c.flashRadio, c.focusOnFlash);
        EXPECT_EQ(host.queuedAnswers(), 0u);
        EXPECT_FALSE(host.takeProblem());
        window.reset();
    }
}

} // namespace
} // namespace tindrel
