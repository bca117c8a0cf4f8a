/*
 * Drives the main window over the simulated camera of WindowFixture and checks what it shows and
 * stores after start-up and after single user actions. Each test sets the shared profile with
 * plug(), and start() then builds a window on that profile, so a second plug() in the same test
 * affects only the window the next start() creates. Checks read the controls, the model's state
 * between runs, the host's messages and the camera's call record. Each messageTexts() check
 * expects only the messages raised since the previous check.
 */
#include "device/sim/CameraBus.h"
#include "device/sim/CameraFolder.h"
#include "device/sim/PluggedCameraLibrary.h"
#include "support/CallRecord.h"
#include "timing/TimingBackend.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/WindowFixture.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace m = main_id;

// Copies only the first five characters of the tag, so tag[5], the terminator, never reaches the
// bytes; rom("745R0", 3, 0, 0) gives the five character codes followed by 3, 0, 0.
RomVersionBytes rom(const char tag[6], std::uint8_t b5, std::uint8_t b6, std::uint8_t b7) {
    return {static_cast<std::uint8_t>(tag[0]),
            static_cast<std::uint8_t>(tag[1]),
            static_cast<std::uint8_t>(tag[2]),
            static_cast<std::uint8_t>(tag[3]),
            static_cast<std::uint8_t>(tag[4]),
            b5,
            b6,
            b7};
}

const RomVersionBytes kFixed694 = rom("694R0", 1, 0x20, 5);
const RomVersionBytes kFixed471 = rom("471R0", 1, 0, 0);
const RomVersionBytes kFixed2048 = rom("745R0", 3, 0, 0);
// Shares its tag with kFixed694 and differs only in the three trailing bytes, yet the tests below
// expect another backend from it: EEPROM labels and no Fixed694 timing rules.
const RomVersionBytes kCompactAe = rom("694R0", 2, 0, 0);

// Keeps one profile across the test; plug() edits it and start() reads it, so they must be called
// in that order for each window.
class MainWindowTest : public test::WindowFixture {
protected:
    // The camera the next start() opens: its ROM version, storage kind, open result and faults.
    void plug(RomVersionBytes version, MemoryKind kind = MemoryKind::SerialFlash,
              int openResult = 2, std::vector<Fault> faults = {}) {
        profile.romVersion = version;
        profile.memory = kind;
        profile.openResult = openResult;
        // Every field plug() touches is overwritten, so plugging again drops the faults of an
        // earlier plug; fields it does not touch keep their defaults.
        profile.faults = std::move(faults);
    }
    CTindrelDlg& start() { return WindowFixture::start(profile); }
    // Streams the id into a failure so the report names the control; both helpers read the
    // fixture's window, which is the one start() made.
    void expectEnabled(std::initializer_list<ControlId> ids, bool enabled) {
        for (ControlId id : ids)
            EXPECT_EQ(window->isEnabled(id), enabled) << "control " << id;
    }
    void expectShown(std::initializer_list<ControlId> ids, bool shown) {
        for (ControlId id : ids)
            EXPECT_EQ(window->isShown(id), shown) << "control " << id;
    }

    CameraProfile profile;
};

// With open result -1 the title keeps only its prefix and trailing blank, the version label gains
// "(Release)", the device tools hide, and the defaults still fill loop count, write protect value,
// auto reset and target path.
TEST_F(MainWindowTest, NoDeviceHidesDeviceToolsAndLeavesTitle) {
    plug(kFixed694, MemoryKind::SerialFlash, -1);
    auto& w = start();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"No Device!"});
    EXPECT_EQ(w.title(), "ZELTO ");
    EXPECT_EQ(w.text(m::VersionLabel), "UVC_Tindrel_v1.3.4.0.1(Release)");
    expectShown({m::RomDumpGroup, m::RomDump, m::RomDumpFrom, m::SaveDescriptor, m::SaveDefects,
                 1122, 6005, m::SfType},
                false);
    expectShown({m::ForceCpuRate, m::CheckSumGroup}, true);
    EXPECT_TRUE(w.items(m::FlashType).empty());
    EXPECT_EQ(w.text(m::TargetPath), (folder.path() / "target" / "SOURCE"));
    EXPECT_EQ(w.text(m::LoopCount), "1");
    EXPECT_EQ(w.text(m::WriteProtectValue), "ff");
    EXPECT_TRUE(w.isChecked(m::AutoReset));
}

// Each case plugs and starts again, so every window sees its own open result; unlike -1 these keep
// every tool shown and the version label without its suffix.
TEST_F(MainWindowTest, OtherOpenFailuresKeepTheLayout) {
    const std::pair<int, const char*> cases[] = {
        {-2, "Unknown Backend!"}, {0, "Camera Init Failed!"}, {-5, "Camera Init Failed!"}};
    for (auto [result, text] : cases) {
        plug(kFixed694, MemoryKind::SerialFlash, result);
        auto& w = start();
        EXPECT_EQ(messageTexts(), std::vector<std::string>{text});
        EXPECT_EQ(w.text(m::VersionLabel), "UVC_Tindrel_v1.3.4.0.1");
        expectShown({m::RomDumpGroup, m::SaveDescriptor, m::SfType, m::ForceCpuRate}, true);
        EXPECT_TRUE(w.isChecked(m::RomFlash));
    }
}

// A failing ROM version read still uninitializes the camera exactly once, leaves it closed and
// keeps the title without a tag.
TEST_F(MainWindowTest, RomVersionFailureClosesAndStops) {
    plug(kFixed694, MemoryKind::SerialFlash, 2, {{FaultKind::RomVersion, 0}});
    auto& w = start();
    EXPECT_EQ(test::CountCalls(*camera, "UnInitialize_DriverInterface"), 1);
    EXPECT_FALSE(camera->isOpen());
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"GetRomVersion Failed!"});
    EXPECT_EQ(w.title(), "ZELTO ");
    EXPECT_TRUE(w.isShown(m::SfType));
}

// A successful start also uninitializes once and leaves the camera closed, so no later action
// finds it open from start-up.
TEST_F(MainWindowTest, Fixed2048StartsInAllInOneModeWithEveryReservation) {
    plug(kFixed2048);
    auto& w = start();
    EXPECT_EQ(test::CountCalls(*camera, "UnInitialize_DriverInterface"), 1);
    EXPECT_FALSE(camera->isOpen());
    EXPECT_TRUE(messageTexts().empty());
    EXPECT_EQ(w.title(), "ZELTO 745R0 v3");
    EXPECT_TRUE(w.isChecked(m::AllInOneMode));
    EXPECT_FALSE(w.isChecked(m::SeparateMode));
    EXPECT_TRUE(w.isChecked(m::AioFlash));
    expectEnabled({m::KeepDescriptor, m::KeepDefects, m::KeepManufacturer, m::KeepCustom,
                   m::KeepSerial, m::AioFlash, m::AioFile, m::AioPath},
                  true);
    expectEnabled({m::RomFlash, m::RomFile, m::ParamFile, m::SensorPath, m::DescriptorFile}, false);
    EXPECT_FALSE(w.isChecked(m::RomFlash));
    expectShown({m::SfType, m::ForceCpuRate, m::SaveParameters, m::RomDumpGroup, 6000}, false);
    expectShown({m::CheckSumGroup, m::SumResult, m::SaveAll}, true);
    EXPECT_EQ(w.items(m::FlashType), (std::vector<std::string>{"Auto", "SST", "PMC"}));
    EXPECT_EQ(w.selection(m::FlashType), 0);
    // This backend gets neither a chip number nor a timing document, unlike kFixed471 below.
    EXPECT_TRUE(state().choices.chipNumber.empty());
    EXPECT_EQ(state().timingDocument.get(), nullptr);
}

TEST_F(MainWindowTest, TimingBackendsKeepSerialAndCustomOnly) {
    plug(kFixed471);
    start();
    expectEnabled({m::KeepSerial, m::KeepCustom}, true);
    expectEnabled({m::KeepDescriptor, m::KeepDefects, m::KeepManufacturer}, false);
    EXPECT_EQ(state().choices.chipNumber, "471");
    ASSERT_NE(state().timingDocument.get(), nullptr);
    EXPECT_EQ(state().timingDocument->backend, TimingBackend::Fixed471);
}

// Three windows in one test: each plug() precedes its start(), and the storage kind alone changes
// the labels and the enabled boxes.
TEST_F(MainWindowTest, CompactBackendsFollowTheStorageKind) {
    plug(kCompactAe, MemoryKind::Eeprom);
    auto& eeprom = start();
    EXPECT_TRUE(messageTexts().empty());
    for (ControlId id : {m::RomFlash, m::ParamFlash, m::SensorFlash, m::AioFlash})
        EXPECT_EQ(eeprom.text(id), "EEPROM");
    EXPECT_EQ(eeprom.text(m::BurnToDevice), "Burn all sources into the EEPROM");
    expectEnabled({m::FirmwareVersion, m::BpStatus, m::EraseSf, m::KeepSerial}, false);
    expectEnabled({m::AioFlash, m::Go}, true);

    plug(kCompactAe, MemoryKind::SerialFlash);
    auto& flash = start();
    EXPECT_EQ(flash.text(m::RomFlash), "Flash");
    expectEnabled({m::KeepSerial, m::EraseSf}, true);
    expectEnabled({m::KeepCustom, m::KeepDescriptor}, false);

    plug(kCompactAe, MemoryKind::None);
    auto& none = start();
    // Without memory the run controls turn off, yet the flash type list is still filled with its
    // three entries, unlike an open or probe failure.
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"No Memory!"});
    expectEnabled({m::Go, m::LoopTest, m::EzGo, m::BurnToDevice, m::SaveAll, m::AioFlash,
                   m::AioPath, m::KeepSerial},
                  false);
    EXPECT_FALSE(none.isChecked(m::AioFlash));
    EXPECT_EQ(none.items(m::FlashType).size(), 3u);
}

// A probe failure leaves the list empty and the tools shown, as the open failures do.
TEST_F(MainWindowTest, ProbeFailureStopsBeforeTheCommonRules) {
    plug(kCompactAe, MemoryKind::SerialFlash, 2, {{FaultKind::Probe, 0}});
    auto& w = start();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"ProbeMem Failed!"});
    EXPECT_EQ(w.text(m::VersionLabel), "UVC_Tindrel_v1.3.4.0.1");
    expectShown({m::SaveDescriptor, m::ForceCpuRate, m::RomDumpGroup}, true);
    EXPECT_TRUE(w.items(m::FlashType).empty());
}

TEST_F(MainWindowTest, ModeRadiosSwitchTheSources) {
    plug(kFixed694);
    auto& w = start();
    w.userClick(m::SeparateMode);
    EXPECT_TRUE(state().choices.separateSourcesMode);
    EXPECT_TRUE(w.isChecked(m::SeparateMode));
    EXPECT_FALSE(w.isChecked(m::AllInOneMode));
    expectEnabled({m::RomFlash, m::RomFile, m::ParamEdit, m::SensorPath}, true);
    expectEnabled({m::DescriptorFile, m::AioFlash, m::AioPath}, false);
    EXPECT_TRUE(w.isChecked(m::RomFlash));

    // The all-in-one "Flash" radio only shows the current mode again.
    w.command(m::AioFlash);
    EXPECT_TRUE(w.isChecked(m::SeparateMode));
    EXPECT_FALSE(w.isChecked(m::AllInOneMode));

    w.userClick(m::AllInOneMode);
    EXPECT_FALSE(state().choices.separateSourcesMode);
    expectEnabled({m::RomFlash, m::ParamFile}, false);
    expectEnabled({m::AioFlash, m::AioFile}, true);
    EXPECT_TRUE(messageTexts().empty());

    // A new window on another backend: there separate mode also enables the descriptor source,
    // which stays disabled on kFixed694.
    plug(kFixed2048);
    start().userClick(m::SeparateMode);
    expectEnabled({m::DescriptorFile, m::DescriptorPath}, true);
}

TEST_F(MainWindowTest, SeparateModeOnCompactEeprom) {
    plug(kCompactAe, MemoryKind::Eeprom);
    auto& w = start();
    w.userClick(m::SeparateMode);
    expectEnabled({m::RomFlash, m::RomFile, m::DescriptorFile, m::AioFlash}, false);
    expectEnabled({m::ParamFlash, m::ParamFile, m::ParamEdit, m::SensorFile}, true);
    EXPECT_TRUE(w.isChecked(m::ParamFlash));
    EXPECT_EQ(w.text(m::ParamFlash), "EEPROM");
    EXPECT_TRUE(state().choices.separateSourcesMode);
}

TEST_F(MainWindowTest, ModeRadioFailureLeavesTheControls) {
    // The camera is pulled after the window came up: the radio's action finds no device.
    const auto bus = folder.path() / "bus";
    const auto cameraFolder = folder.path() / "camera";
    std::filesystem::create_directories(cameraFolder);
    WriteCameraFolder(cameraFolder, {profile, BlankImages(profile)});
    PlugCamera(bus, cameraFolder);
    NoWait noWait;
    PluggedCameraLibrary library(bus, noWait);
    CTindrelDlg w(host, model, library, folder.path());
    host.createWindow(w);
    EXPECT_TRUE(messageTexts().empty());
    // The window starts in all-in-one mode, so the separate ROM source is disabled.
    EXPECT_FALSE(w.isEnabled(m::RomFlash));

    UnplugCamera(bus);
    // The radio's action fails on the missing device and leaves both the mode flag and the
    // controls as they were.
    w.userClick(m::SeparateMode);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"No Device!"});
    EXPECT_FALSE(state().choices.separateSourcesMode);
    EXPECT_FALSE(w.isEnabled(m::RomFlash));
}

TEST_F(MainWindowTest, BrowseIntoAnAioFolderSetsTheFlagUntilTheNextBrowse) {
    plug(kFixed694);
    auto& w = start();
    // Shadows the fixture's folder; the path never needs to exist because the host answers the
    // dialog.
    const auto folder = std::filesystem::path("/data") / "Foo_aio";
    host.queueAnswer({AnswerKind::File, (folder / "x.SRC").string()});
    w.userClick(m::Browse);
    EXPECT_TRUE(state().choices.aioTargetFlag);
    EXPECT_EQ(w.text(m::TargetPath), folder.string());
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Target File for ALL Exist!!"});

    // Cancelling clears the flag but keeps the previous target path.
    host.queueAnswer({AnswerKind::Cancel, ""});
    w.userClick(m::Browse);
    EXPECT_FALSE(state().choices.aioTargetFlag);
    EXPECT_EQ(w.text(m::TargetPath), folder.string());

    // A folder whose name also appears in the file's name still yields the folder.
    const auto plain = std::filesystem::path("/data") / "x.SRC_old";
    host.queueAnswer({AnswerKind::File, (plain / "x.SRC").string()});
    w.userClick(m::Browse);
    EXPECT_EQ(w.text(m::TargetPath), plain.string());
    // This folder does not end in _aio, so no message follows.
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(MainWindowTest, ReservedDescriptorClearsTheDescriptorFile) {
    plug(kFixed2048);
    auto& w = start();
    w.userClick(m::SeparateMode);
    w.check(m::DescriptorFile, true);
    w.setText(m::DescriptorPath, "desc.sdat");
    BurnImage& image = *model.edit()->image;
    image.DescriptorFromFile = true;
    // Writes a non-erased byte first so the check below proves that reserving the descriptor
    // erased the section again.
    image.section(SectionId::Descriptor).bytes()[0] = 0x12;
    w.userClick(m::KeepDescriptor);
    EXPECT_FALSE(w.isChecked(m::DescriptorFile));
    EXPECT_EQ(w.text(m::DescriptorPath), "");
    EXPECT_FALSE(state().image->DescriptorFromFile);
    EXPECT_TRUE(state().image->section(SectionId::Descriptor).startsErased(0x1000));
}

TEST_F(MainWindowTest, StepBoxesAndFlashTypeListFeedTheBurnState) {
    plug(kFixed694);
    auto& w = start();
    w.userClick(m::StepCheck);
    w.userClick(m::StepVerify);
    // Each click toggles its step off; erase, not clicked, stays at 1.
    EXPECT_EQ(state().choices.steps.check, 0);
    EXPECT_EQ(state().choices.steps.verify, 0);
    EXPECT_EQ(state().choices.steps.erase, 1);
    // Pairs of list index and stored value; -1, no selection, stores 0 like the first entry.
    const std::pair<int, int> types[] = {{1, 3}, {2, 8}, {0, 0}, {-1, 0}};
    for (auto [index, value] : types) {
        w.userSelect(m::FlashType, index);
        EXPECT_EQ(state().choices.flashTypeValue, value) << index;
    }
}

TEST_F(MainWindowTest, ModifyInfSettingReportsThroughTheWindow) {
    plug(kFixed694);
    auto& w = start();
    // Five hex digits fail the VID check; with four the check passes and the missing INF file is
    // reported instead.
    w.userType(m::Vid, "1F3A5");
    w.userType(m::Pid, "62C0");
    w.userClick(m::ModifyInf);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"invoid VID which is like 1f3a"});
    w.userType(m::Vid, "1F3A");
    w.userClick(m::ModifyInf);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"No found qr81734.inf"});
}

TEST_F(MainWindowTest, SystemAboutCommandShowsTheAboutBox) {
    plug(kFixed694);
    auto& w = start();
    int shownId = 0;
    std::string text;
    // The modal driver runs in place of the user and records the dialog's layout id and first
    // control's text.
    host.setModalDriver([&](Dialog& about) {
        shownId = about.layout().id;
        text = about.controls().front().text;
    });
    // The command id is SysCommandAbout plus 3, and the about box is still expected.
    w.command(m::SysCommandAbout + 3);
    EXPECT_EQ(shownId, 100);
    EXPECT_EQ(text, "Tindrel Version 1.0");
}

} // namespace
} // namespace tindrel
