/*
 * Runs LoadParameterFile and SaveParameterFile against a simulated camera, with a recording sink
 * for the messages, a burn image and a ParameterState. The test answers the file dialog with a
 * lambda and writes real files into a temporary folder. Loads are judged by the Parameters section
 * of the image, which is refilled before each check, and by the state flags. Saves are judged by
 * the written file's size and bytes. Each load builds a fresh camera from the profile, so edits to
 * the profile made before a call take effect.
 */
#include "params/ParameterFile.h"

#include "device/sim/SimulatedCamera.h"
#include "params/CompactBlock.h"
#include "params/TestData.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

// The members are built in declaration order, so sink exists before BurnImage::Create receives it.
class ParameterFileTest : public ::testing::Test {
protected:
    // The camera of the profile as it stands.
    SimulatedCamera& plug() {
        // A new camera per call picks up whatever ROM version, open result, memory kind or faults
        // the profile holds now.
        camera = std::make_unique<SimulatedCamera>(profile, BlankImages(profile));
        return *camera;
    }
    SourcePick load(const RomVersionBytes& rom, std::optional<std::filesystem::path> chosen) {
        profile.romVersion = rom;
        const auto result = LoadParameterFile(
            plug(), sink, [&] { return chosen; }, *image, state);
        // Every load, whatever its outcome, must leave the camera closed again.
        EXPECT_FALSE(camera->isOpen());
        return result;
    }
    // The Parameters section is where a load copies the file and where a failed load leaves 0xFF
    // bytes.
    std::span<std::uint8_t> block() { return image->section(SectionId::Parameters).bytes(); }
    void expectReverted(const SourcePick& pick, PickOutcome outcome) {
        EXPECT_EQ(pick.outcome, outcome);
        // A failed load must clear ParametersLoaded even when an earlier load had set it.
        EXPECT_FALSE(state.ParametersLoaded);
    }

    CameraProfile profile;
    std::unique_ptr<SimulatedCamera> camera;
    test::RecordingSink sink;
    std::unique_ptr<BurnImage> image = BurnImage::Create(sink);
    ParameterState state;
    test::TempFolder folder;
};

TEST_F(ParameterFileTest, FileLengthIsCutToTheLayout) {
    struct Case {
        RomVersionBytes rom;
        std::size_t fileSize;
        std::size_t kept;
    };
    // The compact rows run on serial flash, where no marker is tested.
    const Case cases[] = {
        {kFixed471, 5000, 3840}, {kFixed2048, 5000, 2048}, {kCompactVideo, 5000, 2048},
        {kFixed471, 100, 100},   {kFixed2048, 100, 100},   {kCompactAe, 100, 100},
    };
    for (const auto& c : cases) {
        // The block is zeroed first, so the 0xFF tail can only come from the load itself.
        std::fill(block().begin(), block().end(), 0x00);
        const Bytes content = Pattern(c.fileSize);
        const auto file = folder.write("Camera.DAT", content);
        const auto pick = load(c.rom, file);
        EXPECT_EQ(pick.outcome, PickOutcome::Loaded);
        EXPECT_EQ(pick.path, file);
        // Only the first kept bytes come from the file. For example, a 5000-byte file on kFixed471
        // keeps 3840 bytes, and a 100-byte file keeps all 100.
        EXPECT_TRUE(std::equal(block().begin(), block().begin() + c.kept, content.begin()));
        EXPECT_TRUE(FilledWith(block().subspan(c.kept), 0xFF)) << c.fileSize;
    }
    // These checks come after the loop, so they reflect the last case. The chosen path is split
    // into a name and a folder.
    EXPECT_TRUE(state.ParametersLoaded);
    EXPECT_EQ(state.ParameterSource, 2);
    EXPECT_EQ(state.ParameterFileName, "Camera.DAT");
    EXPECT_EQ(state.ParameterFileFolder, folder.path());
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ParameterFileTest, CancelErasesTheBlockAndReverts) {
    std::fill(block().begin(), block().end(), 0x00);
    // Set beforehand so the test sees the cancel clear it.
    state.ParametersLoaded = true;
    const auto pick = load(kFixed471, std::nullopt);
    expectReverted(pick, PickOutcome::Cancelled);
    // The block is erased to 0xFF even though no file was read.
    EXPECT_TRUE(FilledWith(block(), 0xFF));
    EXPECT_TRUE(sink.messages.empty());
}

// Open results -1 and -2 both give NoCamera, while -5 gives CameraFailed. Each shows exactly one
// message, and none of them reaches the file dialog.
TEST_F(ParameterFileTest, ConnectionFailuresRevertBeforeTheDialog) {
    struct Case {
        int openResult;
        const char* message;
        PickOutcome outcome;
    };
    const Case cases[] = {
        {-1, "No Device!", PickOutcome::NoCamera},
        {-2, "Unknown Backend!", PickOutcome::NoCamera},
        {-5, "Camera Init Failed!", PickOutcome::CameraFailed},
    };
    for (const auto& c : cases) {
        // A fresh sink per case keeps each case's messages apart.
        test::RecordingSink messages;
        profile.openResult = c.openResult;
        state.ParametersLoaded = true;
        // Set only if the dialog lambda runs, which these failures must prevent.
        bool asked = false;
        const auto pick = LoadParameterFile(
            plug(), messages,
            [&] {
                asked = true;
                return std::optional<std::filesystem::path>();
            },
            *image, state);
        EXPECT_FALSE(asked);
        expectReverted(pick, c.outcome);
        EXPECT_EQ(messages.messages, std::vector<std::string>{c.message});
    }
}

// The same file loads on kCompactAe with memory kind 2 and on kCompactVideo with kind 1, but is
// refused as invalid on kCompactVideo with kind 2.
TEST_F(ParameterFileTest, MarkerIsTestedOnlyForEeprom) {
    Bytes base = test::CompactBase("694", {4, 10, 10, 10}, 0x02, true);
    const auto file = folder.write("ae.dat", base);
    struct Case {
        RomVersionBytes rom;
        std::uint8_t kind;
        bool loads;
    };
    const Case cases[] = {
        {kCompactAe, 2, true},
        {kCompactVideo, 2, false},
        {kCompactVideo, 1, true},
    };
    for (const auto& c : cases) {
        test::RecordingSink messages;
        profile.memory = static_cast<MemoryKind>(c.kind);
        profile.romVersion = c.rom;
        const auto pick = LoadParameterFile(
            plug(), messages, [&] { return std::optional(file); }, *image, state);
        EXPECT_EQ(pick.outcome, c.loads ? PickOutcome::Loaded : PickOutcome::Refused);
        EXPECT_EQ(state.ParametersLoaded, c.loads);
        if (c.loads) {
            EXPECT_TRUE(messages.messages.empty());
            // The same file yields a length of 64 on the AE layout and 62 on the video layout.
            EXPECT_EQ(state.ParameterLength, c.rom == kCompactAe ? 64 : 62);
        } else {
            EXPECT_EQ(messages.messages, std::vector<std::string>{"Parameter file is invalid!"});
            // A refused file leaves the block erased rather than partly copied.
            EXPECT_TRUE(FilledWith(block(), 0xFF));
        }
    }
}

// The string lengths set the parameter length: {4,10,10,10} gives 64 bytes and {4,10,10,11} gives
// 65. These are checked against the size byte the file carries.
TEST_F(ParameterFileTest, EepromSizeBoundsTheParameterLength) {
    profile.memory = MemoryKind::Eeprom;
    struct Case {
        std::array<std::uint8_t, 4> strings;
        std::uint8_t sizeByte;
        bool loads;
    };
    const Case cases[] = {
        {{4, 10, 10, 10}, 0x01, true},  // 64 bytes in 64
        {{4, 10, 10, 11}, 0x01, false}, // 65 bytes in 64
        {{4, 10, 10, 10}, 0x00, false}, // no EEPROM size at all
        {{4, 10, 10, 11}, 0xE2, true},  // the flag bits are not part of the size
    };
    for (const auto& c : cases) {
        test::RecordingSink messages;
        const auto file =
            folder.write("p.dat", test::CompactBase("694", c.strings, c.sizeByte, true));
        profile.romVersion = kCompactAe;
        const auto pick = LoadParameterFile(
            plug(), messages, [&] { return std::optional(file); }, *image, state);
        // The size byte is printed as a number, because a uint8_t would print as a character.
        EXPECT_EQ(state.ParametersLoaded, c.loads) << int{c.sizeByte};
        if (!c.loads) {
            expectReverted(pick, PickOutcome::Refused);
            EXPECT_EQ(messages.messages,
                      std::vector<std::string>{"Parameters size is greater than EEPROM size!"});
            EXPECT_TRUE(FilledWith(block(), 0xFF));
        }
    }
}

// Both failures write to the fixture's one sink, so the two messages are checked together and in
// order.
TEST_F(ParameterFileTest, ProbeFailureAndUnreadableFileRevert) {
    const auto file = folder.write("p.dat", Pattern(64));
    profile.faults = {{FaultKind::Probe, 0}};
    // The probe fault makes the AE load fail as DeviceFailed and leaves the block erased.
    expectReverted(load(kCompactAe, file), PickOutcome::DeviceFailed);
    EXPECT_TRUE(FilledWith(block(), 0xFF));
    profile.faults.clear();
    // The message names the missing file without its extension.
    expectReverted(load(kFixed471, folder.path() / "missing.dat"), PickOutcome::Unreadable);
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{"ProbeMem Failed!", "Can't open file missing"}));
}

class SaveParameterFileTest : public ParameterFileTest {
protected:
    // The storage kind is passed separately from the ROM version, so one image can be saved as
    // each layout and storage pairing.
    bool save(const RomVersionBytes& rom, MemoryKind storage) {
        return SaveParameterFile(*image, state, RomVersion{rom}, storage, sink);
    }
};

// The image holds the compact base followed by a 5-byte tail. The file size then depends on the
// layout and storage: fixed layouts write 3840 or 2048 bytes, EEPROM writes only the 62 parameter
// bytes, and serial flash adds 5 + 32 bytes for AE or 5 + 32 + 118 for video.
TEST_F(SaveParameterFileTest, FileSizeFollowsTheLayoutAndStorage) {
    const Bytes base = test::CompactBase("637", {4, 10, 10, 10}, 0x02, false);
    Bytes content = base;
    const Bytes tail = test::CompactTail(5, true);
    content.insert(content.end(), tail.begin(), tail.end());
    struct Case {
        RomVersionBytes rom;
        MemoryKind storage;
        std::size_t size;
    };
    const Case cases[] = {
        {kFixed471, MemoryKind::SerialFlash, 3840},
        {kFixed2048, MemoryKind::SerialFlash, 2048},
        {kCompactVideo, MemoryKind::Eeprom, 62},
        {kCompactVideo, MemoryKind::SerialFlash, 62 + 5 + 32 + 118},
        {kCompactAe, MemoryKind::SerialFlash, 62 + 5 + 32},
    };
    std::copy(content.begin(), content.end(), block().begin());
    state.ParameterLength = 62;
    state.ParameterFileName = "out.dat";
    state.ParameterFileFolder = folder.path();
    for (const auto& c : cases) {
        // Cleared per case so each save must report success on its own.
        sink.messages.clear();
        ASSERT_TRUE(save(c.rom, c.storage));
        EXPECT_EQ(sink.messages, std::vector<std::string>{"Save to file OK!"});
        const Bytes written = folder.read("out.dat");
        ASSERT_EQ(written.size(), c.size);
        // Whatever the size, the file must equal the start of the block.
        EXPECT_TRUE(std::equal(written.begin(), written.end(), block().begin()));
    }
}

// An unopenable folder, a length of 0 or 4000 and MemoryKind::None are all refused with a message,
// and no file is created.
TEST_F(SaveParameterFileTest, RefusalsWriteNothing) {
    state.ParameterFileName = "p.dat";
    state.ParameterFileFolder = folder.path() / "no such folder";
    EXPECT_FALSE(save(kFixed471, MemoryKind::SerialFlash));
    state.ParameterFileFolder = folder.path();
    state.ParameterLength = 0;
    EXPECT_FALSE(save(kCompactAe, MemoryKind::Eeprom));
    state.ParameterLength = 4000;
    EXPECT_FALSE(save(kCompactAe, MemoryKind::Eeprom));
    state.ParameterLength = 62;
    EXPECT_FALSE(save(kCompactAe, MemoryKind::None));
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{"Can't open file p", "Invalid Parameter File!",
                                        "Invalid Parameter File!", "Invalid Parameter File!"}));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "p.dat"));
}

// With AioSourceFlag set, the saved file is the whole 0x10000-byte image. In it the Parameters
// block starts at 0x5800 and is 0xF00 (3840) bytes long, shown by the 0x42 fill ending just before
// the 0xFF byte at 0x5800 + 0xF00.
TEST_F(SaveParameterFileTest, AllInOneSourceSavesTheWholeImage) {
    state.AioSourceFlag = true;
    state.ParameterFileName = "whole.SRC";
    state.ParameterFileFolder = folder.path();
    std::fill(block().begin(), block().end(), 0x42);
    ASSERT_TRUE(save(kFixed471, MemoryKind::SerialFlash));
    const Bytes written = folder.read("whole.SRC");
    ASSERT_EQ(written.size(), 0x10000u);
    EXPECT_EQ(written[0x5800], 0x42);
    EXPECT_EQ(written[0x5800 + 0xEFF], 0x42);
    EXPECT_EQ(written[0x5800 + 0xF00], 0xFF);
}

} // namespace
} // namespace tindrel
