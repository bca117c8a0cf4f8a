/*
 * Checks how PlaceParametersInAio copies the parameter block into the all-in-one section, and how
 * long the file it returns is. For compact layouts it also places the sensor table and the
 * serial-flash records. The fixture fills the all-in-one section with 0x55 and the sensor section
 * with 0x5E, so any 0x55 left in the result is a byte that placement never wrote, and any 0x5E is
 * a copied sensor-table byte. Each test fills the parameter section, sets the lengths or the
 * capacity, calls place, then checks bytes at fixed addresses and the warnings the recording sink
 * caught.
 */
#include "params/AioPlacement.h"

#include "params/CompactBlock.h"
#include "params/TestData.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

class AioPlacementTest : public ::testing::Test {
protected:
    AioPlacementTest() {
        auto aio = image->section(SectionId::AllInOne).bytes();
        std::fill(aio.begin(), aio.end(), 0x55);
        auto sensor = image->section(SectionId::Sensor).bytes();
        std::fill(sensor.begin(), sensor.end(), 0x5E);
    }
    std::optional<std::span<const std::uint8_t>> place(const RomVersionBytes& rom,
                                                       MemoryKind storage) {
        // Wraps the raw ROM bytes in a RomVersion. The result is empty when nothing is placed;
        // otherwise it is the span of the written file.
        return PlaceParametersInAio(*image, state, RomVersion{rom}, storage, sink);
    }
    std::span<std::uint8_t> block() { return image->section(SectionId::Parameters).bytes(); }
    std::span<std::uint8_t> aio() { return image->section(SectionId::AllInOne).bytes(); }
    // A compact block: base part of 62 bytes, then the serial-flash records.
    void compactBlock(bool videoControl) {
        // A 0x15-byte header, strings of 4 + 10 + 10 + 10 bytes and 7 bytes of S3/S4 info give 21
        // + 34 + 7 = 62 bytes, the ParameterLength set below.
        Bytes content = test::CompactBase("637", {4, 10, 10, 10}, 0x03, false);
        // Behind the base part the block holds the record at 62..67 and the driver parameters at
        // 68..99, plus the video control bytes at 100..217 when asked.
        const Bytes tail = test::CompactTail(6, videoControl);
        content.insert(content.end(), tail.begin(), tail.end());
        std::copy(content.begin(), content.end(), block().begin());
        state.ParameterLength = 62;
    }

    test::RecordingSink sink;
    std::unique_ptr<BurnImage> image = BurnImage::Create(sink);
    ParameterState state;
};

TEST_F(AioPlacementTest, FixedBlocksGoToTheirSerialFlashAddresses) {
    struct Case {
        RomVersionBytes rom;
        std::uint32_t upperAddress;
    };
    // Both layouts put the lower 0x400 bytes at 0x8000 and the upper 0x400 at their own address;
    // filling the halves with 0x01 and 0x02 shows which half landed where.
    for (const auto& c : {Case{kFixed2048, 0x8400}, Case{kTag745, 0xE000}}) {
        std::fill(block().begin(), block().begin() + 0x400, 0x01);
        std::fill(block().begin() + 0x400, block().end(), 0x02);
        const auto file = place(c.rom, MemoryKind::SerialFlash);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->size(), 0x10000u);
        EXPECT_TRUE(FilledWith(aio().subspan(0x8000, 0x400), 0x01));
        EXPECT_TRUE(FilledWith(aio().subspan(c.upperAddress, 0x400), 0x02));
        // The byte just past the upper half is still 0x55, so exactly 0x400 bytes were copied
        // there.
        EXPECT_EQ(aio()[c.upperAddress + 0x400], 0x55);
    }
    std::fill(block().begin(), block().end(), 0x03);
    // The 0xF00-byte layout goes as one piece to 0xC000, and the bytes just before and after it
    // stay unwritten.
    ASSERT_TRUE(place(kFixed694, MemoryKind::SerialFlash));
    EXPECT_TRUE(FilledWith(aio().subspan(0xC000, 0xF00), 0x03));
    EXPECT_EQ(aio()[0xBFFF], 0x55);
    EXPECT_EQ(aio()[0xCF00], 0x55);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(AioPlacementTest, CompactEepromImageEndsAtTheCapacity) {
    compactBlock(false);
    state.EepromCapacity = 128;
    image->SensorTableLength = 40;
    const auto file = place(kCompactVideo, MemoryKind::Eeprom);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 128u);
    EXPECT_TRUE(std::equal(aio().begin(), aio().begin() + 62, block().begin()));
    EXPECT_TRUE(FilledWith(aio().subspan(62, 40), 0x5E));
    // 62 + 40 = 102 bytes of content, so the 26 bytes up to the capacity of 128 are padded with
    // 0xFF and the file stops there.
    EXPECT_TRUE(FilledWith(aio().subspan(102, 26), 0xFF));
    EXPECT_EQ(aio()[128], 0x55);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(AioPlacementTest, OversizedSensorTableWarnsAndIsCutAtItsArea) {
    compactBlock(false);
    state.EepromCapacity = 64;
    image->SensorTableLength = 40;
    // 62 + 40 bytes exceed a capacity of 64, so a warning is sent, but the file is still made and
    // is cut at 64 bytes.
    const auto file = place(kCompactAe, MemoryKind::Eeprom);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 64u);
    EXPECT_EQ(aio()[64], 0x55);
    EXPECT_EQ(
        sink.messages,
        std::vector<std::string>{
            "Parameters and Sensortable size is bigger than EEPROM size! Please check again!"});

    sink.messages.clear();
    compactBlock(true);
    // 0x7800 bytes of table cannot fit behind 62 bytes inside the first 0x1000, so only 0x1000 -
    // 62 bytes of it are copied.
    image->SensorTableLength = 0x7800;
    ASSERT_TRUE(place(kCompactVideo, MemoryKind::SerialFlash));
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{
                  "Parameters and Sensortable size are greater than 0x1000! Please check again!"});
    EXPECT_TRUE(FilledWith(aio().subspan(62, 0x1000 - 62), 0x5E));
    // Nothing of the table lands in the areas behind the first 4 KiB.
    EXPECT_EQ(aio()[0x1000 + 118], 0x55);
    EXPECT_EQ(aio()[0x3000], 0x55);
    EXPECT_EQ(aio()[0x6000], 0x55);
}

TEST_F(AioPlacementTest, CompactSerialFlashPutsTheRecordsAtTheirAddresses) {
    for (const bool video : {false, true}) {
        // Refilled each round because the previous round wrote into the section.
        std::fill(aio().begin(), aio().end(), 0x55);
        compactBlock(video);
        image->SensorTableLength = 100;
        const auto file = place(video ? kCompactVideo : kCompactAe, MemoryKind::SerialFlash);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->size(), 0x10000u);
        EXPECT_TRUE(std::equal(aio().begin(), aio().begin() + 62, block().begin()));
        EXPECT_TRUE(FilledWith(aio().subspan(62, 100), 0x5E));
        EXPECT_TRUE(FilledWith(aio().subspan(162, 0x1000 - 162), 0xFF));
        // The 6-byte record lands at 0x5100 and the 32 driver bytes at 0x5500, with 0xFF between
        // them; 0x5520 stays unwritten.
        EXPECT_TRUE(
            std::equal(aio().begin() + 0x5100, aio().begin() + 0x5106, block().begin() + 62));
        EXPECT_TRUE(FilledWith(aio().subspan(0x5106, 0x5500 - 0x5106), 0xFF));
        EXPECT_TRUE(
            std::equal(aio().begin() + 0x5500, aio().begin() + 0x5520, block().begin() + 68));
        EXPECT_EQ(aio()[0x5520], 0x55);
        // The 118 video control bytes go to 0x1000 only for the video layout.
        if (video) {
            EXPECT_TRUE(
                std::equal(aio().begin() + 0x1000, aio().begin() + 0x1076, block().begin() + 100));
        } else {
            EXPECT_EQ(aio()[0x1000], 0x55);
        }
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(AioPlacementTest, LengthsOutsideTheBlockPlaceNothing) {
    // A length of zero, a negative one and one byte past 0xF00 are all refused.
    for (const int length : {0, -4, 0xF01}) {
        state.ParameterLength = length;
        EXPECT_FALSE(place(kCompactAe, MemoryKind::SerialFlash)) << length;
    }
    // A record length that takes the driver parameters past the block.
    std::fill(block().begin(), block().end(), 0x00);
    // 20 record bytes plus 32 driver bytes from offset 0xF00 - 40 would end 12 bytes past the
    // block.
    state.ParameterLength = 0xF00 - 40;
    block()[0xF00 - 40] = 20;
    EXPECT_FALSE(place(kCompactAe, MemoryKind::SerialFlash));
    state.ParameterLength = 62;
    // A memory kind of None places nothing, and the section still holds only 0x55 after all the
    // refused calls.
    EXPECT_FALSE(place(kCompactAe, MemoryKind::None));
    EXPECT_TRUE(FilledWith(aio(), 0x55));
}

} // namespace
} // namespace tindrel
