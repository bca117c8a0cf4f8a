/*
 * Tests loading a ROM code file into the RomCode section through a simulated camera's bypass, and
 * the pick that checks such a file. LoadRomCodeFile skips the first bypassLength bytes of the
 * file, copies what follows up to the backend's maximum and erases the rest to 0xFF. A file
 * shorter than the bypass is refused, and a missing file is skipped. PickRomCodeFile opens and
 * closes the camera itself and only checks the file's length, leaving the section to the later
 * load.
 */
#include "sources/RomCodeFile.h"

#include "device/sim/SimulatedCamera.h"
#include "params/TestData.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

class RomCodeFileTest : public ::testing::Test {
protected:
    std::span<std::uint8_t> rom() { return image->section(SectionId::RomCode).bytes(); }
    // The camera of the profile as it stands, not opened.
    SimulatedCamera& plug() {
        // Replacing the camera drops any earlier one, so each call sees the profile's current
        // faults and open result.
        camera = std::make_unique<SimulatedCamera>(profile, BlankImages(profile));
        return *camera;
    }
    // The same camera opened, as a burn holds it when it loads the code.
    SimulatedCamera& open() {
        plug().Initialize_DriverInterface();
        return *camera;
    }

    CameraProfile profile;
    std::unique_ptr<SimulatedCamera> camera;
    test::RecordingSink sink;
    std::unique_ptr<BurnImage> image = BurnImage::Create(sink);
    test::TempFolder folder;
};

TEST_F(RomCodeFileTest, CodeBehindTheBypassIsCutToTheBackendMaximum) {
    struct Case {
        BackendClass backend;
        std::size_t kept;
    };
    // Each maximum equals that backend's RomCode length in the all-in-one layouts: 0x4800 for
    // Fixed471 and Fixed694, 0x6000 for Fixed583, 0x7800 for Fixed2048 and 0x9000 for the compact
    // ones.
    const Case cases[] = {
        {BackendClass::Fixed471, 0x4800},  {BackendClass::Fixed694, 0x4800},
        {BackendClass::Fixed583, 0x6000},  {BackendClass::Fixed2048, 0x7800},
        {BackendClass::CompactAe, 0x9000}, {BackendClass::CompactVideo, 0x9000},
    };
    const Bytes content = Pattern(0x10000);
    const auto file = folder.write("code.bin", content);
    // With a 0x100-byte bypass, the section must match the file from offset 0x100 on.
    profile.bypassLength = 0x100;
    // One opened camera serves all cases. The flag is reset each time so that Loaded is seen to
    // set it.
    auto& lib = open();
    for (const auto& c : cases) {
        std::fill(rom().begin(), rom().end(), 0xEE);
        image->RomCodeFromFile = false;
        const auto loaded = LoadRomCodeFile(file, lib, c.backend, *image);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(*loaded, RomCodeLoad::Loaded);
        EXPECT_TRUE(image->RomCodeFromFile);
        EXPECT_TRUE(std::equal(rom().begin(), rom().begin() + c.kept, content.begin() + 0x100));
        EXPECT_TRUE(FilledWith(rom().subspan(c.kept), 0xFF)) << BackendName(c.backend);
    }
}

TEST_F(RomCodeFileTest, BypassLengthBoundaries) {
    profile.bypassLength = 0x40;
    auto& lib = open();
    std::fill(rom().begin(), rom().end(), 0xEE);
    const auto tooShort = folder.write("short.bin", Pattern(0x3F));
    // 0x3F bytes is one short of the 0x40 bypass, so the file is refused with an error message and
    // the section and flag are untouched.
    const auto refused = LoadRomCodeFile(tooShort, lib, BackendClass::Fixed694, *image);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.message(), (Message{"Incorrect Source File (Code).", "", Icon::Error}));
    EXPECT_FALSE(image->RomCodeFromFile);
    EXPECT_TRUE(FilledWith(rom(), 0xEE));

    const auto exact = folder.write("exact.bin", Pattern(0x40));
    // A file of exactly the bypass length loads with no code bytes, so the whole section is erased
    // to 0xFF.
    const auto loaded = LoadRomCodeFile(exact, lib, BackendClass::Fixed694, *image);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, RomCodeLoad::Loaded);
    EXPECT_TRUE(image->RomCodeFromFile);
    EXPECT_TRUE(FilledWith(rom(), 0xFF));
}

TEST_F(RomCodeFileTest, MissingFileKeepsTheSectionAndFailedBypassIsReported) {
    std::fill(rom().begin(), rom().end(), 0xEE);
    image->RomCodeFromFile = true;
    // A missing file is Skipped, which counts as success rather than an error: the earlier flag
    // and section stay.
    const auto skipped =
        LoadRomCodeFile(folder.path() / "gone.bin", open(), BackendClass::Fixed694, *image);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(*skipped, RomCodeLoad::Skipped);
    EXPECT_TRUE(image->RomCodeFromFile);
    EXPECT_TRUE(FilledWith(rom(), 0xEE));
    // A bypass fault fails the load with the driver message and writes nothing to the section.
    profile.faults = {{FaultKind::Bypass, 0}};
    const auto failed =
        LoadRomCodeFile(folder.write("c.bin", Pattern(10)), open(), BackendClass::Fixed694, *image);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.message().text, "Request to Driver Failed!");
    EXPECT_TRUE(FilledWith(rom(), 0xEE));
}

class PickRomCodeFileTest : public RomCodeFileTest {
protected:
    // The camera is plugged but not opened, and the pick must close whatever it opened.
    SourcePick pick(std::optional<std::filesystem::path> chosen) {
        const auto result = PickRomCodeFile(
            plug(), sink, [&] { return chosen; }, *image);
        EXPECT_FALSE(camera->isOpen());
        return result;
    }
};

TEST_F(PickRomCodeFileTest, CancelForgetsTheCode) {
    std::fill(rom().begin(), rom().end(), 0xEE);
    image->RomCodeFromFile = true;
    const auto result = pick(std::nullopt);
    EXPECT_EQ(result.outcome, PickOutcome::Cancelled);
    EXPECT_FALSE(image->RomCodeFromFile);
    EXPECT_TRUE(FilledWith(rom(), 0xFF));
    // Cancel happens before the camera is used, so no library call is recorded.
    EXPECT_TRUE(camera->calls().empty());
}

TEST_F(PickRomCodeFileTest, FileIsCheckedAgainstTheBypassLength) {
    profile.bypassLength = 0x20;
    struct Case {
        std::size_t size;
        PickOutcome outcome;
        const char* error;
    };
    // 0x1F is below the 0x20 bypass and is refused with an error icon. Its text lacks the
    // "(Code)." ending of the load's message.
    const Case cases[] = {
        {0x1F, PickOutcome::Refused, "Incorrect Source File"},
        {0x20, PickOutcome::Loaded, nullptr},
        {0x21, PickOutcome::Loaded, nullptr},
    };
    for (const auto& c : cases) {
        std::fill(rom().begin(), rom().end(), 0xEE);
        const auto file = folder.write("rom.bin", Pattern(c.size));
        const auto result = pick(file);
        EXPECT_EQ(result.outcome, c.outcome) << c.size;
        EXPECT_EQ(sink.messages,
                  c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        if (c.error) {
            EXPECT_EQ(sink.shown.back().icon, Icon::Error);
        }
        sink.messages.clear();
        EXPECT_EQ(result.path, file);
        EXPECT_TRUE(FilledWith(rom(), 0xEE)); // the run loads the code, not the pick
    }
}

TEST_F(PickRomCodeFileTest, ConnectionAndBypassFailuresSelectFlash) {
    const auto file = folder.write("rom.bin", Pattern(0x100));
    struct Case {
        int openResult;
        bool bypassWorks;
        const char* message;
        PickOutcome outcome;
    };
    // Open result 0 fails the camera init and 1 opens it; only after opening can the bypass fault
    // give DeviceFailed. Every outcome still returns the chosen path.
    const Case cases[] = {
        {-1, true, "No Device!", PickOutcome::NoCamera},
        {-2, true, "Unknown Backend!", PickOutcome::NoCamera},
        {0, true, "Camera Init Failed!", PickOutcome::CameraFailed},
        {1, false, "Request to Driver Failed!", PickOutcome::DeviceFailed},
    };
    for (const auto& c : cases) {
        sink.messages.clear();
        profile.openResult = c.openResult;
        profile.faults.clear();
        if (!c.bypassWorks)
            profile.faults = {{FaultKind::Bypass, 0}};
        const auto result = pick(file);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.path, file);
        EXPECT_EQ(sink.messages, std::vector<std::string>{c.message});
    }
}

} // namespace
} // namespace tindrel
