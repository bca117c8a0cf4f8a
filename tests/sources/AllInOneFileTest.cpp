/*
 * Tests how one all-in-one image is read from a file into the AllInOne section and split into the
 * RomCode, Descriptor, Parameters and Sensor sections of a BurnImage, and how the pick around it
 * opens a simulated camera, asks a dialog for the file and records where the parameters came from.
 * The fixture marks the four target sections with 0xEE, so any byte a split leaves alone can be
 * told from a copied or erased one. setImage writes test bytes into the AllInOne section, and
 * expectTaken and expectKeptFrom compare section ranges with image addresses. The last test feeds
 * random compact images to the split and then to PlaceParametersInAio.
 */
#include "sources/AllInOneFile.h"

#include "device/sim/SimulatedCamera.h"
#include "params/AioPlacement.h"
#include "params/CompactBlock.h"
#include "params/TestData.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace tindrel {
namespace {

using namespace test;

class AllInOneTest : public ::testing::Test {
protected:
    // Only the four target sections are marked; the AllInOne section is left for each test to
    // write.
    AllInOneTest() {
        for (const auto id : {SectionId::RomCode, SectionId::Descriptor, SectionId::Parameters,
                              SectionId::Sensor}) {
            auto bytes = image->section(id).bytes();
            std::fill(bytes.begin(), bytes.end(), 0xEE);
        }
    }
    std::span<std::uint8_t> section(SectionId id) { return image->section(id).bytes(); }
    std::span<std::uint8_t> aio() { return section(SectionId::AllInOne); }
    // Precondition: bytes fit in the AllInOne section. The tests pass images of 0x10000 bytes.
    void setImage(const Bytes& bytes) { std::copy(bytes.begin(), bytes.end(), aio().begin()); }
    // The section holds the image bytes [address, address + length) at sectionOffset.
    void expectTaken(SectionId id, std::size_t sectionOffset, std::uint32_t address,
                     std::size_t length) {
        const auto bytes = section(id);
        // The streamed name and address tell which area failed when one case checks several.
        EXPECT_TRUE(std::equal(bytes.begin() + sectionOffset,
                               bytes.begin() + sectionOffset + length, aio().begin() + address))
            << InfoOf(id).name << " from " << address;
    }
    // The section keeps its own bytes from offset on.
    void expectKeptFrom(SectionId id, std::size_t offset) {
        EXPECT_TRUE(FilledWith(section(id).subspan(offset), 0xEE)) << InfoOf(id).name;
    }

    test::RecordingSink sink;
    // Declared after sink, because members are initialized in declaration order and Create takes
    // the sink.
    std::unique_ptr<BurnImage> image = BurnImage::Create(sink);
    ParameterState state;
    test::TempFolder folder;
};

TEST_F(AllInOneTest, FileIsReadUpTo64KiBWithErasedBytesBehind) {
    // Zeroing first makes the later 0xFF check prove that the read itself erased the part the
    // short file does not cover.
    std::fill(aio().begin(), aio().end(), 0x00);
    ASSERT_TRUE(ReadAllInOneFile(folder.write("half.SRC", Pattern(0x8000)), *image));
    EXPECT_TRUE(std::equal(aio().begin(), aio().begin() + 0x8000, Pattern(0x8000).begin()));
    EXPECT_TRUE(FilledWith(aio().subspan(0x8000), 0xFF));

    const Bytes big = Pattern(0x20000);
    // A 0x20000-byte file is larger than the section. The whole section must match its leading
    // bytes, so the rest is dropped.
    ASSERT_TRUE(ReadAllInOneFile(folder.write("big.BIN", big), *image));
    EXPECT_TRUE(std::equal(aio().begin(), aio().end(), big.begin()));

    // A missing file makes the read fail, and the check below shows the previous contents stay in
    // place.
    EXPECT_FALSE(ReadAllInOneFile(folder.path() / "none.SRC", *image));
    EXPECT_TRUE(std::equal(aio().begin(), aio().end(), big.begin()));
}

TEST_F(AllInOneTest, FixedImagesSplitByTheStorageLayout) {
    struct Area {
        SectionId section;
        std::size_t sectionOffset;
        std::uint32_t address;
        std::size_t length;
    };
    struct Case {
        RomVersionBytes rom;
        std::vector<Area> areas;
    };
    using S = SectionId;
    // Each case lists where that backend's image areas land. Fixed2048 fills Parameters from two
    // separate 0x400-byte areas, and the kTag745 case checks only that the second Parameters half
    // comes from 0xE000.
    const Case cases[] = {
        {kFixed2048,
         {{S::RomCode, 0, 0, 0x7800},
          {S::Descriptor, 0, 0x7800, 0x800},
          {S::Parameters, 0, 0x8000, 0x400},
          {S::Parameters, 0x400, 0x8400, 0x400},
          {S::Sensor, 0, 0x8800, 0x2000}}},
        {kTag745, {{S::Parameters, 0x400, 0xE000, 0x400}}},
        {kFixed471,
         {{S::RomCode, 0, 0, 0x4800},
          {S::Descriptor, 0, 0x4800, 0x1000},
          {S::Parameters, 0, 0x5800, 0xF00},
          {S::Sensor, 0, 0x7800, 0x7800}}},
        {kFixed583,
         {{S::RomCode, 0, 0, 0x6000},
          {S::Sensor, 0, 0x6000, 0x6000},
          {S::Parameters, 0, 0xC000, 0xF00},
          {S::Descriptor, 0, 0xD000, 0x1000}}},
        {kFixed694,
         {{S::RomCode, 0, 0, 0x4800},
          {S::Sensor, 0, 0x4800, 0x7800},
          {S::Parameters, 0, 0xC000, 0xF00},
          {S::Descriptor, 0, 0xD000, 0x1000}}},
    };
    // One image serves all cases. Each case starts from freshly marked sections and a fresh
    // ParameterState, so no case sees the flags of another.
    setImage(Pattern(0x10000));
    for (const auto& c : cases) {
        for (const auto id : {S::RomCode, S::Descriptor, S::Parameters, S::Sensor})
            std::fill(section(id).begin(), section(id).end(), 0xEE);
        ParameterState fresh;
        ASSERT_EQ(SplitAllInOne(*image, fresh, RomVersion{c.rom}, MemoryKind::SerialFlash),
                  AioSplit::Done);
        // For each section, ends keeps the highest offset any area reaches, for example 0x400 +
        // 0x400 = 0x800 for the two Fixed2048 Parameters areas. Everything from there on must
        // still be 0xEE.
        std::map<SectionId, std::size_t> ends;
        for (const auto& a : c.areas) {
            expectTaken(a.section, a.sectionOffset, a.address, a.length);
            ends[a.section] = std::max(ends[a.section], a.sectionOffset + a.length);
        }
        for (const auto& [id, end] : ends)
            expectKeptFrom(id, end);
        EXPECT_TRUE(fresh.ParametersLoaded);
        EXPECT_TRUE(image->RomCodeFromFile && image->DescriptorFromFile &&
                    image->SensorTableFromFile);
    }
}

// A compact image with a 0x40-byte base part and a two-table sensor directory behind it.
Bytes compactImage(std::uint8_t sizeByte) {
    Bytes image = Pattern(0x10000);
    const Bytes base = test::CompactBase("694", {4, 10, 10, 10}, sizeByte, true);
    std::copy(base.begin(), base.end(), image.begin());
    // The header holds the count 2 and three two-byte offsets, high byte first: 71, 83 and 98.
    // That is seven bytes, so the first table starts right behind them at 0x40 + 7.
    const std::uint16_t first = 0x40 + 7;
    const std::uint16_t end = first + 27;
    const Bytes header{2,          0, static_cast<std::uint8_t>(first), 0,
                       first + 12, 0, static_cast<std::uint8_t>(end)};
    std::copy(header.begin(), header.end(), image.begin() + 0x40);
    image[0x5100] = 6;
    return image;
}

TEST_F(AllInOneTest, CompactSerialFlashImage) {
    setImage(compactImage(0x00));
    image->DescriptorFromFile = true;
    ASSERT_EQ(SplitAllInOne(*image, state, RomVersion{kCompactAe}, MemoryKind::SerialFlash),
              AioSplit::Done);
    // Parameters is built from four pieces in order: 0x40 bytes from 0, 6 from 0x5100, 32 from
    // 0x5500 and 118 from 0x1000. It therefore ends at 0x66 + 118.
    EXPECT_EQ(state.ParameterLength, 0x40);
    expectTaken(SectionId::Parameters, 0, 0, 0x40);
    expectTaken(SectionId::Parameters, 0x40, 0x5100, 6);
    expectTaken(SectionId::Parameters, 0x46, 0x5500, 32);
    expectTaken(SectionId::Parameters, 0x66, 0x1000, 118);
    // The sensor part runs from behind the 0x40-byte base part up to 0x1000.
    expectTaken(SectionId::Sensor, 0, 0x40, 0x1000 - 0x40);
    expectTaken(SectionId::RomCode, 0, 0x6000, 0x9000);
    expectKeptFrom(SectionId::Parameters, 0x66 + 118);
    expectKeptFrom(SectionId::Sensor, 0x1000 - 0x40);
    // 34 is the directory's end offset less the base part: 98 − 0x40 = 34.
    EXPECT_EQ(image->SensorTableLength, 34);
    EXPECT_TRUE(state.ParametersLoaded && image->SensorTableFromFile && image->RomCodeFromFile);
    // Although it was set before, the split clears DescriptorFromFile for a compact serial flash
    // image.
    EXPECT_FALSE(image->DescriptorFromFile);
}

TEST_F(AllInOneTest, CompactEepromImage) {
    setImage(compactImage(0x02)); // 128 bytes of EEPROM
    image->RomCodeFromFile = true;
    ASSERT_EQ(SplitAllInOne(*image, state, RomVersion{kCompactAe}, MemoryKind::Eeprom),
              AioSplit::Done);
    // Size byte 0x02 gives 2 × 64 = 128 bytes, so the sensor part taken is 128 − 0x40 = 64 bytes.
    EXPECT_EQ(state.EepromCapacity, 128);
    EXPECT_EQ(state.ParameterLength, 0x40);
    expectTaken(SectionId::Parameters, 0, 0, 0x40);
    expectTaken(SectionId::Sensor, 0, 0x40, 128 - 0x40);
    expectKeptFrom(SectionId::Parameters, 0x40);
    expectKeptFrom(SectionId::Sensor, 128 - 0x40);
    EXPECT_EQ(image->SensorTableLength, 34);
    // On EEPROM the split clears the RomCode flag, even though it was set, and leaves the RomCode
    // section's 0xEE marks.
    EXPECT_FALSE(image->RomCodeFromFile);
    EXPECT_TRUE(FilledWith(section(SectionId::RomCode), 0xEE));
    EXPECT_TRUE(state.ParametersLoaded && image->SensorTableFromFile);

    // One 64-byte unit holds the 0x40 bytes exactly; none does not.
    setImage(compactImage(0x01));
    EXPECT_EQ(SplitAllInOne(*image, state, RomVersion{kCompactAe}, MemoryKind::Eeprom),
              AioSplit::Done);
    setImage(compactImage(0x00));
    EXPECT_EQ(SplitAllInOne(*image, state, RomVersion{kCompactAe}, MemoryKind::Eeprom),
              AioSplit::ParametersTooLarge);
}

TEST_F(AllInOneTest, CompactWithoutStorageClearsEverySource) {
    image->RomCodeFromFile = image->DescriptorFromFile = image->SensorTableFromFile = true;
    state.ParametersLoaded = true;
    // Without storage the split returns NoMemory and clears all four source flags set above,
    // without writing Parameters.
    EXPECT_EQ(SplitAllInOne(*image, state, RomVersion{kCompactVideo}, MemoryKind::None),
              AioSplit::NoMemory);
    EXPECT_FALSE(image->RomCodeFromFile || image->DescriptorFromFile ||
                 image->SensorTableFromFile || state.ParametersLoaded);
    EXPECT_TRUE(FilledWith(section(SectionId::Parameters), 0xEE));
}

class PickAllInOneTest : public AllInOneTest {
protected:
    // Each call builds a new simulated camera for the given ROM version and answers the dialog
    // with chosen. Every pick, whatever its outcome, must leave the camera closed.
    SourcePick pick(const RomVersionBytes& rom, std::optional<std::filesystem::path> chosen) {
        profile.romVersion = rom;
        SimulatedCamera camera(profile, BlankImages(profile));
        const auto result = PickAllInOneFile(
            camera, sink, [&] { return chosen; }, *image, state);
        EXPECT_FALSE(camera.isOpen());
        return result;
    }

    CameraProfile profile;
};

TEST_F(PickAllInOneTest, PickedImageBecomesEverySource) {
    const auto file = folder.write("camera.SRC", Pattern(0x10000));
    const auto result = pick(kFixed694, file);
    EXPECT_EQ(result.outcome, PickOutcome::Loaded);
    EXPECT_EQ(result.path, file);
    // 2 is the ParameterSource the pick records for an all-in-one file. The file name and folder
    // are split from the chosen path.
    EXPECT_EQ(state.ParameterSource, 2);
    EXPECT_TRUE(state.AioSourceFlag);
    EXPECT_EQ(state.ParameterFileName, "camera.SRC");
    EXPECT_EQ(state.ParameterFileFolder, folder.path());
    // A Fixed694 image gives Parameters from 0xC000, as in the layout table above.
    expectTaken(SectionId::Parameters, 0, 0xC000, 0xF00);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(PickAllInOneTest, ConnectionFailuresAndCancel) {
    struct Case {
        int openResult;
        PickOutcome outcome;
        std::vector<std::string> messages;
    };
    // Open results -1 and -2 both give NoCamera, each with its own message, and -9 a failed camera
    // init. 1 opens the camera, and the nullopt dialog answer then cancels with no message.
    const Case cases[] = {
        {-1, PickOutcome::NoCamera, {"No Device!"}},
        {-2, PickOutcome::NoCamera, {"Unknown Backend!"}},
        {-9, PickOutcome::CameraFailed, {"Camera Init Failed!"}},
        {1, PickOutcome::Cancelled, {}}, // the dialog is cancelled
    };
    for (const auto& c : cases) {
        sink.messages.clear();
        profile.openResult = c.openResult;
        const auto result = pick(kFixed2048, std::nullopt);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(sink.messages, c.messages);
        // No failed or cancelled pick marks the parameters as coming from an all-in-one file.
        EXPECT_FALSE(state.AioSourceFlag);
    }
}

TEST_F(PickAllInOneTest, EepromImageTooLargeRevertsToFlash) {
    // Size byte 0x00 leaves no EEPROM room for the 0x40-byte base part, so the split reports
    // ParametersTooLarge and the pick refuses.
    const auto file = folder.write("e.SRC", compactImage(0x00));
    profile.memory = MemoryKind::Eeprom;
    state.ParametersLoaded = true;
    const auto result = pick(kCompactAe, file);
    EXPECT_EQ(result.outcome, PickOutcome::Refused);
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{"Parameters size is greater than EEPROM size!"});
    EXPECT_FALSE(state.ParametersLoaded);
    EXPECT_FALSE(state.AioSourceFlag);
    // Parameters is erased to 0xFF rather than left at the fixture's 0xEE, and ParametersLoaded,
    // set above, is cleared.
    EXPECT_TRUE(FilledWith(section(SectionId::Parameters), 0xFF));
}

TEST_F(PickAllInOneTest, CompactProbeDecidesTheSplit) {
    const auto file = folder.write("c.SRC", compactImage(0x02));
    // With no storage reported, the file is read but not split: the path is still returned and
    // ParameterSource stays 0.
    profile.memory = MemoryKind::None;
    auto result = pick(kCompactVideo, file);
    EXPECT_EQ(result.outcome, PickOutcome::NotSplit);
    EXPECT_EQ(result.path, file);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"No Memory!"});
    EXPECT_EQ(state.ParameterSource, 0);

    sink.messages.clear();
    // A probe fault gives the same NotSplit outcome, with the probe's own message.
    profile.faults = {{FaultKind::Probe, 0}};
    result = pick(kCompactVideo, file);
    EXPECT_EQ(result.outcome, PickOutcome::NotSplit);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"ProbeMem Failed!"});
    EXPECT_FALSE(state.AioSourceFlag);
}

TEST(ForgetAllInOneSources, NothingIsFromAFileAnyMore) {
    test::RecordingSink sink;
    auto image = BurnImage::Create(sink);
    ParameterState state;
    image->RomCodeFromFile = image->DescriptorFromFile = image->SensorTableFromFile = true;
    state.ParametersLoaded = true;
    state.ParameterSource = 2;
    // Clears the three image flags and ParametersLoaded, and moves ParameterSource from 2 to 1.
    ForgetAllInOneSources(*image, state);
    EXPECT_FALSE(image->RomCodeFromFile || image->DescriptorFromFile ||
                 image->SensorTableFromFile || state.ParametersLoaded);
    EXPECT_EQ(state.ParameterSource, 1);
}

// Untrusted images: a compact parameter block with random lengths, split and placed back for
// every compact backend and storage kind, stays inside the block and its sections (the
// sanitizers watch the copies); a split that succeeds leaves lengths that fit the block.
TEST(AllInOneRobustness, RandomCompactImagesStayInsideTheirBuffers) {
    test::RecordingSink sink;
    auto image = BurnImage::Create(sink);
    // The seed is fixed, so every run sees the same 200 images.
    std::mt19937 random(99);
    int splits = 0;
    for (int round = 0; round < 200; ++round) {
        const auto aio = image->section(SectionId::AllInOne).bytes();
        std::generate(aio.begin(), aio.end(), [&] { return static_cast<std::uint8_t>(random()); });
        // Bytes 1 to 3 carry the marker text given to CompactBase elsewhere: "694" with CompactAe
        // on even rounds, and "637" with CompactVideo on odd ones.
        aio[1] = '6';
        aio[2] = round % 2 == 0 ? '9' : '3';
        aio[3] = round % 2 == 0 ? '4' : '7';
        const RomVersion version{round % 2 == 0 ? test::kCompactAe : test::kCompactVideo};
        for (MemoryKind storage : {MemoryKind::SerialFlash, MemoryKind::Eeprom}) {
            ParameterState state;
            if (SplitAllInOne(*image, state, version, storage) == AioSplit::Done) {
                ++splits;
                // A successful split must report a ParameterLength of at most 0xF00 before
                // PlaceParametersInAio writes it back.
                EXPECT_LE(state.ParameterLength, 0xF00) << round;
                PlaceParametersInAio(*image, state, version, storage, sink);
            }
        }
    }
    // At least one of the 400 splits must succeed; otherwise the placement step was never
    // exercised.
    EXPECT_GT(splits, 0);
}

} // namespace
} // namespace tindrel
