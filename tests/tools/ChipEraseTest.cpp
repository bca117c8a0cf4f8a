/*
 * Tests the serial flash erase against a SimulatedCamera, checking frames sent to the flash,
 * register writes, library calls, sink messages and what the EraseDisplay is told.
 * EraseSerialFlash opens the device and reads its ROM version. It then reads the protection byte
 * from an address that depends on that version and sets write protection. It identifies the flash
 * family, sends that family's erase frames and reads back 64 KiB to check that they are 0xFF.
 * Finally it optionally resets the device and closes it. EraseWithFixedCommand skips
 * identification and sends one fixed erase command.
 */
#include "tools/ChipErase.h"

#include "support/CallRecord.h"
#include "support/RecordingSink.h"
#include "tools/HexField.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace tindrel {
namespace {

using test::Calls;
using test::kClose;
using test::kOpen;
using test::kRomVersion;
using Frames = std::vector<std::vector<std::uint8_t>>;
using Strings = std::vector<std::string>;
using test::RegisterWrite;

// Records what the window is told to show, phases and "WP:0x" edit texts in one sequence.
class RecordingDisplay : public EraseDisplay {
public:
    // Keeps phases and protection texts in one ordered list, so tests can check their order.
    void showPhase(ErasePhase phase) override {
        shown.push_back(phase == ErasePhase::Erasing     ? "erasing"
                        : phase == ErasePhase::Verifying ? "verifying"
                                                         : "done");
    }
    void showProtection(std::uint8_t protection) override {
        // HexByteText gives lowercase hex without leading zeros: 0x3C shows as "3c" and 0 as "0".
        shown.push_back("WP " + HexByteText(protection));
    }
    Strings shown;
};

// In the tests below kFixed694 gets the 0x1040 clear and a protection byte at 0xC034, while
// kFixed2048Gen2 gets no clear and a protection byte at 0x8034.
const RomVersionBytes kFixed694{'6', '9', '4', 'R', '0', 1, 0x20, 5};
const RomVersionBytes kFixed2048Gen2{'7', '4', '5', 'R', '0', 2, 0, 0};

const LibraryCall kReset{"ResetDevice", {}};

// The frames of the erase itself: from the first write enable (0x06) or SST status write enable
// (0x50) on; the identification sends neither.
Frames eraseFrames(const SimulatedCamera& camera) {
    const auto sent = test::SentFrames(camera);
    const auto start = std::ranges::find_if(sent, [](const auto& frame) {
        return frame == std::vector<std::uint8_t>{0x06} || frame == std::vector<std::uint8_t>{0x50};
    });
    // Empty when neither frame is sent, e.g. after a failed connection.
    return {start, sent.end()};
}

class ChipEraseTest : public ::testing::Test {
protected:
    // A camera whose flash holds 0x00 at 0x1234 and, as its protection byte, 0x3C at 0xC034.
    SimulatedCamera& make(const CameraProfile& profile = {}) {
        auto images = BlankImages(profile);
        images.flash[0x1234] = 0x00;
        images.flash[0xC034] = 0x3C;
        // Replaces the previous camera, so each loop case starts from fresh images.
        camera = std::make_unique<SimulatedCamera>(profile, std::move(images));
        return *camera;
    }
    SimulatedCamera& withChip(std::string_view chip) {
        CameraProfile profile;
        profile.flashChip = std::string(chip);
        return make(profile);
    }

    std::unique_ptr<SimulatedCamera> camera;
    test::RecordingSink sink;
    RecordingDisplay display;
    ChipEraseOptions options;
};

// The erase frames of each flash family, sent to a part of that family. The page-oriented parts
// take no one-byte chip erase, so their erase fails the blank check.
TEST_F(ChipEraseTest, EachFamilyErasesWithItsOwnFrames) {
    // The expected erase sequence for each family, with whether the byte at 0x1234 ends as 0xFF.
    // Only the SST-style entry adds the 0x50 and status-write frames.
    const Frames erase60{{0x06}, {0x60}};
    const Frames eraseC7{{0x06}, {0xC7}};
    const struct {
        const char* chip;
        FlashFamily family;
        Frames frames;
        bool erased;
    } cases[] = {
        {"MXIC: MX25L8005", FlashFamily::Mxic, erase60, true},
        {"ST: STM25P10", FlashFamily::St, eraseC7, true},
        {"ST: STM25P05", FlashFamily::St, eraseC7, true},
        {"SST: SST25VF010", FlashFamily::Sst, {{0x50}, {0x01, 0x00}, {0x06}, {0x60}}, true},
        {"AT: AT25F1024", FlashFamily::At25f, {{0x06}, {0x62}}, true},
        {"AT: AT25FS040", FlashFamily::At25fs, erase60, true},
        {"AT: AT45DB041", FlashFamily::At45db, erase60, false},
        {"WINBOND: W25X40", FlashFamily::Winbond, eraseC7, true},
        {"WINBOND: W25P10", FlashFamily::Winbond, eraseC7, true},
        {"PMC: PM25LV010", FlashFamily::Pmc, eraseC7, true},
        {"PMC: PM25LV040", FlashFamily::Pmc, eraseC7, true},
        {"AMIC: A25L10PT", FlashFamily::Amic, eraseC7, true},
        {"OTHER: JEDEC 45 20 10", FlashFamily::UnknownJedec, erase60, true},
        {"UNKNOWN", FlashFamily::None, erase60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        auto& chip = withChip(c.chip);
        test::RecordingSink caseSink;
        const auto result = EraseSerialFlash(chip, caseSink, options, display);
        ASSERT_TRUE(result.identity);
        EXPECT_EQ(result.identity->family, c.family);
        EXPECT_EQ(eraseFrames(chip), c.frames);
        EXPECT_EQ(result.erased, c.erased);
        EXPECT_EQ(chip.flash()[0x1234] == 0xFF, c.erased);
        // The check names the first byte that is not 0xFF by its hex offset and value.
        const Strings failed{"Error! Erase Data[1234]==0", "SF Erase FAIL!"};
        EXPECT_EQ(caseSink.messages, c.erased ? Strings{"SF Erase OK!"} : failed);
        // Even a failed erase waits for each transfer and closes the device.
        EXPECT_TRUE(test::EveryTransferIsWaitedFor(chip));
        EXPECT_FALSE(chip.isOpen());
    }
}

TEST_F(ChipEraseTest, EraseSfRunsProtectionIdentificationEraseCheckAndReset) {
    make();
    const auto result = EraseSerialFlash(*camera, sink, options, display);
    EXPECT_TRUE(result.erased);
    EXPECT_EQ(camera->flash()[0x1234], 0xFF);
    // The third call reads the protection byte, and 0x3C is then passed to SetWriteProtect. The
    // 0x10000-byte read is the blank check, and with default options a good erase is followed by a
    // reset.
    EXPECT_EQ(test::DeviceCalls(*camera),
              (Calls{kOpen,
                     kRomVersion,
                     {"ReqToDriver", {request::ReadSerialFlash, 0xC034, 1}},
                     {"SetWriteProtect", {0, 0xFFFF, 0x3C}},
                     {"SF_CMDread_Status", {}},
                     {"ReqToDriver", {request::ReadSerialFlash, 0, 0x10000}},
                     kReset,
                     kClose}));
    // This path shows no "erasing" phase, unlike the fixed-command path.
    EXPECT_EQ(display.shown, (Strings{"WP 3c", "verifying", "done"}));
    EXPECT_EQ(sink.messages, Strings{"SF Erase OK!"});
}

TEST_F(ChipEraseTest, AProtectedChipIsErasedOnceTheProtectionIsLifted) {
    CameraProfile profile;
    profile.flashChip = "WINBOND: W25X40";
    // The status 0x0C does not stop the erase.
    profile.flashStatus = 0x0C;
    make(profile);
    EXPECT_TRUE(EraseSerialFlash(*camera, sink, options, display).erased);
    EXPECT_EQ(sink.messages, Strings{"SF Erase OK!"});
}

TEST_F(ChipEraseTest, TheEraseSequenceRunsInFlashAccessMode) {
    make();
    EraseSerialFlash(*camera, sink, options, display);
    const auto writes = test::RegisterWrites(*camera);
    // 0x1080 is written 1 two writes before the first erase byte and 0 as the last write.
    const auto firstErase = std::ranges::find(writes, RegisterWrite{0x1082, 0x06});
    ASSERT_NE(firstErase, writes.end());
    ASSERT_GE(firstErase - writes.begin(), 2);
    EXPECT_EQ(*(firstErase - 2), (RegisterWrite{0x1080, 1}));
    EXPECT_EQ(writes.back(), (RegisterWrite{0x1080, 0}));
    // Erase frames send without reading the received byte back.
    EXPECT_EQ(std::vector(firstErase, writes.end()), (std::vector<RegisterWrite>{{0x1082, 0x06},
                                                                                 {0x1081, 1},
                                                                                 {0x1091, 1},
                                                                                 {0x1091, 0},
                                                                                 {0x1082, 0x60},
                                                                                 {0x1081, 1},
                                                                                 {0x1091, 1},
                                                                                 {0x1080, 0}}));
    const auto& calls = camera->calls();
    const auto eraseStart =
        std::ranges::find(calls, LibraryCall{"ProcWriteToASIC", {0x1082, 0x06}});
    ASSERT_NE(eraseStart, calls.end());
    // No read of 0x1083 happens from the first erase write onward.
    EXPECT_EQ(std::count(eraseStart, calls.end(), LibraryCall{"ProcReadFromASIC", {0x1083}}), 0);
}

TEST_F(ChipEraseTest, EraseControlRegisterIsClearedForTag758OrGenerationOne) {
    // Only the first two versions write 0 to 0x1040, once each.
    const std::pair<RomVersionBytes, bool> cases[] = {
        {kFixed694, true},
        {{'7', '5', '8', 'r', '0', 2, 0, 0}, true},
        {kFixed2048Gen2, false},
    };
    for (const auto& [version, cleared] : cases) {
        CameraProfile profile;
        profile.romVersion = version;
        make(profile);
        EraseSerialFlash(*camera, sink, options, display);
        EXPECT_EQ(test::CountCalls(*camera, {"ProcWriteToASIC", {0x1040, 0}}), cleared ? 1 : 0);
    }
}

TEST_F(ChipEraseTest, ManualProtectionTakesTheLowByteOfTheEditAndShowsIt) {
    const struct {
        const char* text;
        std::uint8_t used;
        const char* shown;
    } cases[] = {
        {"1ff", 0xFF, "ff"}, {"0x12", 0x12, "12"}, {"", 0, "0"}, {"7g9", 7, "7"}, {"zz", 0, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        make();
        RecordingDisplay shown;
        options.protection = {true, c.text};
        EraseSerialFlash(*camera, sink, options, shown);
        EXPECT_EQ(test::CountCalls(*camera, {"SetWriteProtect", {0, 0xFFFF, c.used}}), 1);
        // A manual protection value replaces the read from flash.
        EXPECT_EQ(test::CountCalls(*camera, {"ReqToDriver", {request::ReadSerialFlash, 0xC034, 1}}),
                  0);
        EXPECT_EQ(shown.shown.front(), "WP " + std::string(c.shown));
    }
}

TEST_F(ChipEraseTest, ProtectionByteIsReadFromTheBackendsAddress) {
    const std::pair<RomVersionBytes, std::int64_t> cases[] = {
        {{'6', '9', '4', 'R', '0', 2, 0, 0}, 0x000F},
        {{'6', '3', '7', 'R', '0', 2, 0, 0}, 0x000F},
        {kFixed694, 0xC034},
        {{'5', '8', '3', 'R', '0', 1, 0x30, 5}, 0xC034},
        {{'4', '7', '1', 'R', '0', 0, 0, 0}, 0x5834},
        {kFixed2048Gen2, 0x8034},
    };
    for (const auto& [version, address] : cases) {
        CameraProfile profile;
        profile.romVersion = version;
        make(profile);
        EraseSerialFlash(*camera, sink, options, display);
        // The third call, after open and ROM version, is the one-byte protection read.
        EXPECT_EQ(test::DeviceCalls(*camera).at(2),
                  (LibraryCall{"ReqToDriver", {request::ReadSerialFlash, address, 1}}));
    }
}

TEST_F(ChipEraseTest, AFlashThatStaysProgrammedFailsAfterTheCheckMessage) {
    CameraProfile profile;
    profile.faults = {{FaultKind::Erase, 0}};
    auto images = BlankImages(profile);
    images.flash[0] = 0x00;
    SimulatedCamera stubborn(profile, std::move(images));
    const auto result = EraseSerialFlash(stubborn, sink, options, display);
    EXPECT_FALSE(result.erased);
    EXPECT_EQ(sink.messages, (Strings{"Error! Erase Data[0]==0", "SF Erase FAIL!"}));
    // With the default options a good erase resets the device; here the failed check skips the
    // reset but still ends with "done" and the close.
    EXPECT_EQ(test::CountCalls(stubborn, kReset), 0);
    EXPECT_EQ(display.shown.back(), "done");
    EXPECT_EQ(stubborn.calls().back(), kClose);
}

TEST_F(ChipEraseTest, AutoResetReportsWhatTheDeviceAnswers) {
    const struct {
        bool autoReset;
        int resetResult;
        Strings messages;
    } cases[] = {
        {true, 0, {"SF Erase OK!", "Reset Device Failed"}},
        {true, 1, {"SF Erase OK!", "Please un-plug and plug the USB cable!!! Thank you"}},
        {true, 2, {"SF Erase OK!"}},
        {false, 0, {"SF Erase OK!"}},
    };
    for (const auto& c : cases) {
        CameraProfile profile;
        profile.resetResult = c.resetResult;
        make(profile);
        test::RecordingSink caseSink;
        options.autoReset = c.autoReset;
        EraseSerialFlash(*camera, caseSink, options, display);
        EXPECT_EQ(caseSink.messages, c.messages);
        EXPECT_EQ(test::CountCalls(*camera, kReset), c.autoReset ? 1 : 0);
    }
}

TEST_F(ChipEraseTest, ConnectionFailuresStopBeforeAnyDeviceWork) {
    const struct {
        int openResult;
        bool romVersionFails;
        const char* message;
        Calls calls;
    } cases[] = {
        {-1, false, "No Device!", {kOpen}},
        {-2, false, "Unknown Backend!", {kOpen}},
        {0, false, "Camera init failed!", {kOpen}},
        {1, true, "GetRomVersion Failed!", {kOpen, kRomVersion, kClose}},
    };
    for (const auto& c : cases) {
        CameraProfile profile;
        profile.openResult = c.openResult;
        if (c.romVersionFails)
            profile.faults = {{FaultKind::RomVersion, 0}};
        make(profile);
        test::RecordingSink caseSink;
        RecordingDisplay shown;
        const auto result = EraseSerialFlash(*camera, caseSink, options, shown);
        EXPECT_FALSE(result.erased);
        EXPECT_FALSE(result.identity);
        EXPECT_EQ(caseSink.messages, Strings{c.message});
        EXPECT_EQ(camera->calls(), c.calls);
        EXPECT_EQ(shown.shown, Strings{"done"});
    }
}

TEST_F(ChipEraseTest, FixedCommandButtonsEraseWithoutIdentifying) {
    const struct {
        FixedEraseButton button;
        const char* name;
        std::uint8_t command;
    } cases[] = {
        {FixedEraseButton::Mxic, "MXIC", 0x60},
        {FixedEraseButton::St, "ST", 0xC7},
        {FixedEraseButton::Sst, "SST", 0x60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraProfile profile;
        auto images = BlankImages(profile);
        images.flash[7] = 0;
        SimulatedCamera chip(profile, std::move(images));
        test::RecordingSink caseSink;
        RecordingDisplay shown;
        EXPECT_TRUE(EraseWithFixedCommand(chip, caseSink, c.button, options, shown));
        EXPECT_EQ(test::SentFrames(chip), (Frames{{0x06}, {c.command}}));
        EXPECT_EQ(chip.flash()[7], 0xFF);
        EXPECT_EQ(test::CountCalls(chip, {"ProcWriteToASIC", {0x1040, 0}}), 0);
        EXPECT_EQ(caseSink.messages, Strings{std::string(c.name) + " Erase OK!"});
        // Here the protection shows as ff, and "erasing" comes first.
        EXPECT_EQ(shown.shown, (Strings{"erasing", "WP ff", "verifying", "done"}));
        EXPECT_EQ(chip.calls().back(), kClose);
    }
}

TEST_F(ChipEraseTest, AFixedCommandErasesOnlyAPartThatKnowsIt) {
    const struct {
        FixedEraseButton button;
        const char* chip;
        bool erased;
    } cases[] = {
        {FixedEraseButton::Mxic, "MXIC: MX25L8005", true},
        {FixedEraseButton::St, "ST: STM25P10", true},
        {FixedEraseButton::Mxic, "ST: STM25P10", false},
        {FixedEraseButton::Sst, "SST: SST25VF512", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        auto& chip = withChip(c.chip);
        test::RecordingSink caseSink;
        EXPECT_EQ(EraseWithFixedCommand(chip, caseSink, c.button, options, display), c.erased);
        EXPECT_EQ(chip.flash()[0x1234] == 0xFF, c.erased);
    }
}

TEST_F(ChipEraseTest, FixedCommandFailureAndConnectionFailureRestoreTheCaption) {
    CameraProfile profile;
    profile.faults = {{FaultKind::Erase, 0}};
    make(profile);
    EXPECT_FALSE(EraseWithFixedCommand(*camera, sink, FixedEraseButton::St, options, display));
    // Messages carry the button's name, and the display still ends with "done".
    EXPECT_EQ(sink.messages, (Strings{"Error! Erase Data[1234]==0", "ST Erase FAIL!"}));
    EXPECT_EQ(display.shown.back(), "done");

    CameraProfile absent;
    absent.openResult = -1;
    make(absent);
    RecordingDisplay shown;
    test::RecordingSink absentSink;
    EXPECT_FALSE(EraseWithFixedCommand(*camera, absentSink, FixedEraseButton::Sst, options, shown));
    // A missing device still shows "erasing" before "done".
    EXPECT_EQ(shown.shown, (Strings{"erasing", "done"}));
    EXPECT_EQ(absentSink.messages, Strings{"No Device!"});
}

} // namespace
} // namespace tindrel
