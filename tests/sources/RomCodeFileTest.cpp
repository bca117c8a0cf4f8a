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
    const Case cases[] = {
        {BackendClass::Fixed471, 0x4800},  {BackendClass::Fixed694, 0x4800},
        {BackendClass::Fixed583, 0x6000},  {BackendClass::Fixed2048, 0x7800},
        {BackendClass::CompactAe, 0x9000}, {BackendClass::CompactVideo, 0x9000},
    };
    const Bytes content = Pattern(0x10000);
    const auto file = folder.write("code.bin", content);
    profile.bypassLength = 0x100;
    auto& lib = open();
    for (const auto& c : cases) {
        std::fill(rom().begin(), rom().end(), 0xEE);
        image->RomCodeFromFile = false;
        ASSERT_EQ(LoadRomCodeFile(file, lib, c.backend, *image), RomCodeLoad::Loaded);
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
    EXPECT_EQ(LoadRomCodeFile(tooShort, lib, BackendClass::Fixed694, *image),
              RomCodeLoad::TooShort);
    EXPECT_FALSE(image->RomCodeFromFile);
    EXPECT_TRUE(FilledWith(rom(), 0xEE));

    const auto exact = folder.write("exact.bin", Pattern(0x40));
    EXPECT_EQ(LoadRomCodeFile(exact, lib, BackendClass::Fixed694, *image), RomCodeLoad::Loaded);
    EXPECT_TRUE(image->RomCodeFromFile);
    EXPECT_TRUE(FilledWith(rom(), 0xFF));
}

TEST_F(RomCodeFileTest, MissingFileKeepsTheSectionAndFailedBypassIsReported) {
    std::fill(rom().begin(), rom().end(), 0xEE);
    image->RomCodeFromFile = true;
    EXPECT_EQ(LoadRomCodeFile(folder.path() / "gone.bin", open(), BackendClass::Fixed694, *image),
              RomCodeLoad::Skipped);
    EXPECT_TRUE(image->RomCodeFromFile);
    EXPECT_TRUE(FilledWith(rom(), 0xEE));
    profile.faults = {{FaultKind::Bypass, 0}};
    EXPECT_EQ(
        LoadRomCodeFile(folder.write("c.bin", Pattern(10)), open(), BackendClass::Fixed694, *image),
        RomCodeLoad::BypassLengthFailed);
    EXPECT_TRUE(FilledWith(rom(), 0xEE));
}

class PickRomCodeFileTest : public RomCodeFileTest {
protected:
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
    EXPECT_EQ(result.radio, SourceRadio::Flash);
    EXPECT_EQ(result.editText, std::string());
    EXPECT_TRUE(result.focusFlash);
    EXPECT_FALSE(image->RomCodeFromFile);
    EXPECT_TRUE(FilledWith(rom(), 0xFF));
    EXPECT_TRUE(camera->calls().empty());
}

TEST_F(PickRomCodeFileTest, FileIsCheckedAgainstTheBypassLength) {
    profile.bypassLength = 0x20;
    struct Case {
        std::size_t size;
        SourceRadio radio;
        const char* error;
    };
    const Case cases[] = {
        {0x1F, SourceRadio::Flash, "Incorrect Source File"},
        {0x20, SourceRadio::File, ""},
        {0x21, SourceRadio::File, ""},
    };
    for (const auto& c : cases) {
        std::fill(rom().begin(), rom().end(), 0xEE);
        const auto file = folder.write("rom.bin", Pattern(c.size));
        const auto result = pick(file);
        EXPECT_EQ(result.radio, c.radio) << c.size;
        EXPECT_EQ(result.errorMessage, c.error);
        EXPECT_EQ(result.editText, file.string());
        EXPECT_FALSE(result.focusFlash);
        EXPECT_TRUE(FilledWith(rom(), 0xEE)); // the run loads the code, not the pick
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(PickRomCodeFileTest, ConnectionAndBypassFailuresSelectFlash) {
    const auto file = folder.write("rom.bin", Pattern(0x100));
    struct Case {
        int openResult;
        bool bypassWorks;
        const char* message;
        bool keepsPath;
    };
    const Case cases[] = {
        {-1, true, "No Device!", true},
        {-2, true, "Unknown Backend!", true},
        {0, true, "Camera Init Failed!", false},
        {1, false, "Request to Driver Failed!", true},
    };
    for (const auto& c : cases) {
        sink.messages.clear();
        profile.openResult = c.openResult;
        profile.faults.clear();
        if (!c.bypassWorks)
            profile.faults = {{FaultKind::Bypass, 0}};
        const auto result = pick(file);
        EXPECT_EQ(result.radio, SourceRadio::Flash);
        EXPECT_EQ(result.editText, c.keepsPath ? file.string() : std::string());
        EXPECT_EQ(sink.messages, std::vector<std::string>{c.message});
    }
}

} // namespace
} // namespace tindrel
