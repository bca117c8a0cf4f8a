#include "tools/ChipErase.h"

#include "FakeFlashCamera.h"
#include "support/RecordingSink.h"
#include "tools/HexField.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using Frame = test::FakeFlashCamera::Frame;
using Strings = std::vector<std::string>;

// Records what the window is told to show, phases and "WP:0x" edit texts in one sequence.
class RecordingDisplay : public EraseDisplay {
public:
    void showPhase(ErasePhase phase) override {
        shown.push_back(phase == ErasePhase::Erasing     ? "erasing"
                        : phase == ErasePhase::Verifying ? "verifying"
                                                         : "done");
    }
    void showProtection(std::uint8_t protection) override {
        shown.push_back("WP " + HexByteText(protection));
    }
    Strings shown;
};

const RomVersionBytes kFixed694{'6', '9', '4', 'R', '0', 1, 0x20, 5};
const RomVersionBytes kFixed2048Gen2{'7', '4', '5', 'R', '0', 2, 0, 0};

class ChipEraseTest : public ::testing::Test {
protected:
    ChipEraseTest() {
        camera.storage[0x1234] = 0x00;
        camera.storage[0xC034] = 0x3C;
    }

    test::FakeFlashCamera camera;
    test::RecordingSink sink;
    RecordingDisplay display;
    ChipEraseOptions options;
};

TEST_F(ChipEraseTest, EachFamilyErasesWithItsOwnFrames) {
    const std::vector<Frame> mxicErase{{0x06}, {0x60}};
    const std::vector<Frame> bulkErase{{0x06}, {0xC7}};
    const struct {
        const char* label;
        std::map<std::uint8_t, Frame> answers;
        FlashFamily family;
        std::vector<Frame> erase;
    } cases[] = {
        {"MXIC", {{0x9F, {0xC2, 0x20, 0x14}}}, FlashFamily::Mxic, mxicErase},
        {"ST", {{0x9F, {0x20, 0x20, 0x10}}}, FlashFamily::St, bulkErase},
        {"SST", {{0x90, {0xBF, 0x49}}}, FlashFamily::Sst, {{0x50}, {0x01, 0x00}, {0x06}, {0x60}}},
        {"AT25F", {{0x15, {0x1F, 0x65}}}, FlashFamily::At25f, {{0x06}, {0x62}}},
        {"AT25FS", {{0x9F, {0x1F, 0x66, 0x04}}}, FlashFamily::At25fs, mxicErase},
        {"AT45DB", {{0xD7, {0x00, 0x0C}}}, FlashFamily::At45db, mxicErase},
        {"Winbond", {{0x9F, {0xEF, 0x30, 0x13}}}, FlashFamily::Winbond, bulkErase},
        {"PMC", {{0x9F, {0x7F, 0x9D, 0x7C, 0x00}}}, FlashFamily::Pmc, bulkErase},
        {"AMIC", {{0x9F, {0x37, 0x30, 0x10}}}, FlashFamily::Amic, bulkErase},
        {"unknown JEDEC", {{0x9F, {0x45, 0x20, 0x10}}}, FlashFamily::UnknownJedec, mxicErase},
        {"unknown", {}, FlashFamily::None, mxicErase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::FakeFlashCamera chip;
        chip.answers = c.answers;
        test::RecordingSink caseSink;
        const auto result = EraseSerialFlash(chip, caseSink, options, display);
        ASSERT_TRUE(result.identity);
        EXPECT_EQ(result.identity->family, c.family);
        EXPECT_EQ(chip.eraseFrames(), c.erase);
        EXPECT_TRUE(result.erased);
        EXPECT_EQ(caseSink.messages, Strings{"SF Erase OK!"});
        EXPECT_FALSE(chip.touchedBeforeReady);
    }
}

TEST_F(ChipEraseTest, EraseSfRunsProtectionIdentificationEraseCheckAndReset) {
    const auto result = EraseSerialFlash(camera, sink, options, display);
    EXPECT_TRUE(result.erased);
    EXPECT_EQ(camera.storage[0x1234], 0xFF);
    EXPECT_EQ(camera.calls, (Strings{"Initialize", "GetRomVersion", "ReqToDriver 7 c034 1",
                                     "SetWriteProtect 0 ffff 3c", "SF_CMDread_Status",
                                     "ReqToDriver 7 0 10000", "ResetDevice", "UnInitialize"}));
    EXPECT_EQ(display.shown, (Strings{"WP 3c", "verifying", "done"}));
    EXPECT_EQ(sink.messages, Strings{"SF Erase OK!"});
}

TEST_F(ChipEraseTest, TheEraseSequenceRunsInFlashAccessMode) {
    EraseSerialFlash(camera, sink, options, display);
    const auto firstErase =
        std::ranges::find(camera.writes, std::pair<std::uint16_t, std::uint8_t>{0x1082, 0x06});
    ASSERT_NE(firstErase, camera.writes.end());
    EXPECT_EQ(*(firstErase - 2), (std::pair<std::uint16_t, std::uint8_t>{0x1080, 1}));
    EXPECT_EQ(camera.writes.back(), (std::pair<std::uint16_t, std::uint8_t>{0x1080, 0}));
    // Erase frames send without reading the received byte back.
    const auto frameStart = firstErase - camera.writes.begin();
    EXPECT_EQ(camera.writesFrom(static_cast<std::size_t>(frameStart)),
              (std::vector<std::pair<std::uint16_t, std::uint8_t>>{{0x1082, 0x06},
                                                                   {0x1081, 1},
                                                                   {0x1091, 1},
                                                                   {0x1091, 0},
                                                                   {0x1082, 0x60},
                                                                   {0x1081, 1},
                                                                   {0x1091, 1},
                                                                   {0x1080, 0}}));
}

TEST_F(ChipEraseTest, EraseControlRegisterIsClearedForTag758OrGenerationOne) {
    const std::pair<RomVersionBytes, bool> cases[] = {
        {kFixed694, true},
        {{'7', '5', '8', 'r', '0', 2, 0, 0}, true},
        {kFixed2048Gen2, false},
    };
    for (const auto& [version, cleared] : cases) {
        test::FakeFlashCamera chip;
        chip.romVersion = version;
        EraseSerialFlash(chip, sink, options, display);
        const bool written =
            std::ranges::find(chip.writes, std::pair<std::uint16_t, std::uint8_t>{0x1040, 0}) !=
            chip.writes.end();
        EXPECT_EQ(written, cleared);
    }
}

TEST_F(ChipEraseTest, ManualProtectionTakesTheLowByteOfTheEditAndShowsIt) {
    const struct {
        const char* text;
        const char* used;
    } cases[] = {{"1ff", "ff"}, {"0x12", "12"}, {"", "0"}, {"7g9", "7"}, {"zz", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::FakeFlashCamera chip;
        RecordingDisplay shown;
        options.protection = {true, c.text};
        EraseSerialFlash(chip, sink, options, shown);
        EXPECT_EQ(std::ranges::count(chip.calls, "SetWriteProtect 0 ffff " + std::string(c.used)),
                  1);
        EXPECT_EQ(std::ranges::count(chip.calls, "ReqToDriver 7 c034 1"), 0);
        EXPECT_EQ(shown.shown.front(), "WP " + std::string(c.used));
    }
}

TEST_F(ChipEraseTest, ProtectionByteIsReadFromTheBackendsAddress) {
    const std::pair<RomVersionBytes, std::string> cases[] = {
        {{'6', '9', '4', 'R', '0', 2, 0, 0}, "ReqToDriver 7 f 1"},
        {{'6', '3', '7', 'R', '0', 2, 0, 0}, "ReqToDriver 7 f 1"},
        {kFixed694, "ReqToDriver 7 c034 1"},
        {{'5', '8', '3', 'R', '0', 1, 0x30, 5}, "ReqToDriver 7 c034 1"},
        {{'4', '7', '1', 'R', '0', 0, 0, 0}, "ReqToDriver 7 5834 1"},
        {kFixed2048Gen2, "ReqToDriver 7 8034 1"},
    };
    for (const auto& [version, read] : cases) {
        test::FakeFlashCamera chip;
        chip.romVersion = version;
        EraseSerialFlash(chip, sink, options, display);
        EXPECT_EQ(chip.calls.at(2), read);
    }
}

TEST_F(ChipEraseTest, AFlashThatStaysProgrammedFailsAfterTheCheckMessage) {
    camera.eraseCommands.clear();
    camera.storage[0] = 0x00;
    const auto result = EraseSerialFlash(camera, sink, options, display);
    EXPECT_FALSE(result.erased);
    EXPECT_EQ(sink.messages, (Strings{"Error! Erase Data[0]==0", "SF Erase FAIL!"}));
    EXPECT_EQ(std::ranges::count(camera.calls, "ResetDevice"), 0);
    EXPECT_EQ(display.shown.back(), "done");
    EXPECT_EQ(camera.calls.back(), "UnInitialize");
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
        test::FakeFlashCamera chip;
        chip.resetResult = c.resetResult;
        test::RecordingSink caseSink;
        options.autoReset = c.autoReset;
        EraseSerialFlash(chip, caseSink, options, display);
        EXPECT_EQ(caseSink.messages, c.messages);
        EXPECT_EQ(std::ranges::count(chip.calls, "ResetDevice"), c.autoReset ? 1 : 0);
    }
}

TEST_F(ChipEraseTest, ConnectionFailuresStopBeforeAnyDeviceWork) {
    const struct {
        int openResult;
        bool romVersionWorks;
        const char* message;
        Strings calls;
    } cases[] = {
        {-1, true, "No Device!", {"Initialize"}},
        {-2, true, "Unknown Backend!", {"Initialize"}},
        {0, true, "Camera init failed!", {"Initialize"}},
        {1, false, "GetRomVersion Failed!", {"Initialize", "GetRomVersion", "UnInitialize"}},
    };
    for (const auto& c : cases) {
        test::FakeFlashCamera chip;
        chip.openResult = c.openResult;
        chip.romVersionWorks = c.romVersionWorks;
        test::RecordingSink caseSink;
        RecordingDisplay shown;
        const auto result = EraseSerialFlash(chip, caseSink, options, shown);
        EXPECT_FALSE(result.erased);
        EXPECT_FALSE(result.identity);
        EXPECT_EQ(caseSink.messages, Strings{c.message});
        EXPECT_EQ(chip.calls, c.calls);
        EXPECT_TRUE(chip.writes.empty());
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
        test::FakeFlashCamera chip;
        chip.storage[7] = 0;
        test::RecordingSink caseSink;
        RecordingDisplay shown;
        EXPECT_TRUE(EraseWithFixedCommand(chip, caseSink, c.button, options, shown));
        EXPECT_EQ(chip.frames, (std::vector<Frame>{{0x06}, {c.command}}));
        EXPECT_EQ(
            std::ranges::count(chip.writes, std::pair<std::uint16_t, std::uint8_t>{0x1040, 0}), 0);
        EXPECT_EQ(caseSink.messages, Strings{std::string(c.name) + " Erase OK!"});
        EXPECT_EQ(shown.shown, (Strings{"erasing", "WP ff", "verifying", "done"}));
        EXPECT_EQ(chip.calls.back(), "UnInitialize");
    }
}

TEST_F(ChipEraseTest, FixedCommandFailureAndConnectionFailureRestoreTheCaption) {
    camera.eraseCommands.clear();
    EXPECT_FALSE(EraseWithFixedCommand(camera, sink, FixedEraseButton::St, options, display));
    EXPECT_EQ(sink.messages, (Strings{"Error! Erase Data[1234]==0", "ST Erase FAIL!"}));
    EXPECT_EQ(display.shown.back(), "done");

    test::FakeFlashCamera absent;
    absent.openResult = -1;
    RecordingDisplay shown;
    test::RecordingSink absentSink;
    EXPECT_FALSE(EraseWithFixedCommand(absent, absentSink, FixedEraseButton::Sst, options, shown));
    EXPECT_EQ(shown.shown, (Strings{"erasing", "done"}));
    EXPECT_EQ(absentSink.messages, Strings{"No Device!"});
}

} // namespace
} // namespace tindrel
