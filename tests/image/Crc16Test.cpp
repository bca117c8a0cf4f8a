/*
 * Tests the CRC-16 used in the burn image and the table of such checksums built over image
 * sections. Crc16 is checked against the well-known MODBUS result and against a bitwise register
 * on random data. BuildCrc16Table is checked per backend class and memory kind, entry by entry,
 * against Crc16 over the section range each entry covers.
 */
#include "image/Crc16.h"

#include "support/RecordingSink.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <string_view>

namespace tindrel {
namespace {

// Reads the table entry at a byte offset, high byte first.
std::uint16_t entryAt(const BurnImage& image, std::size_t offset) {
    const auto table = image.section(SectionId::Crc16Table).bytes();
    return static_cast<std::uint16_t>(table[offset] << 8 | table[offset + 1]);
}

TEST(Crc16, ModbusCheckValueAndEmptyRanges) {
    constexpr std::string_view check = "123456789";
    const std::vector<std::uint8_t> data(check.begin(), check.end());
    EXPECT_EQ(Crc16(data, 0, data.size()), 0x4B37);
    // An empty range, or one whose start lies past its end, returns the initial 0xFFFF untouched.
    EXPECT_EQ(Crc16(data, 4, 4), 0xFFFF);
    EXPECT_EQ(Crc16(data, 5, 2), 0xFFFF);
    // An end past the data is clamped to the data size.
    EXPECT_EQ(Crc16(data, 0, 1000), 0x4B37);
}

// The register moved one bit at a time, as the checksum is defined: the byte-at-a-time table must
// give the same value for any data and any range of it.
std::uint16_t BitwiseCrc16(std::span<const std::uint8_t> data, std::size_t start, std::size_t end) {
    // The register starts at 0xFFFF, each byte is fed low bit first, and a set feedback bit XORs
    // in 0xA001, the reflected form of polynomial 0x8005.
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = start; i < std::min(end, data.size()); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool feedback = (((data[i] >> bit) ^ crc) & 1) != 0;
            crc = static_cast<std::uint16_t>(feedback ? (crc >> 1) ^ 0xA001 : crc >> 1);
        }
    }
    return crc;
}

TEST(Crc16, TheByteTableAgreesWithTheBitwiseRegisterOnRandomData) {
    // A fixed seed keeps the data and ranges the same in every run.
    std::mt19937 random(20261214);
    std::vector<std::uint8_t> data(0x10000);
    for (auto& byte : data)
        byte = static_cast<std::uint8_t>(random());
    EXPECT_EQ(Crc16(data, 0, data.size()), BitwiseCrc16(data, 0, data.size()));
    for (int k = 0; k < 200; ++k) {
        const std::size_t start = random() % data.size();
        // Ranges may run past the end of the data, which exercises the clamping in both functions.
        const std::size_t end = start + random() % 0x2000;
        EXPECT_EQ(Crc16(data, start, end), BitwiseCrc16(data, start, end)) << start << ".." << end;
    }
}

class Crc16TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = BurnImage::Create(sink);
        // Each source section gets an ascending byte run, wrapping at 256, from its own seed, so
        // the sections do not hold the same bytes and a swapped range shows up as a wrong entry.
        auto fillDistinct = [this](SectionId id, std::uint8_t seed) {
            auto bytes = image->section(id).bytes();
            std::iota(bytes.begin(), bytes.end(), seed);
        };
        fillDistinct(SectionId::RomCode, 1);
        fillDistinct(SectionId::Sensor, 2);
        fillDistinct(SectionId::Parameters, 3);
        fillDistinct(SectionId::Descriptor, 4);
    }
    std::uint16_t crcOf(SectionId id, std::size_t start, std::size_t end) const {
        return Crc16(image->section(id).bytes(), start, end);
    }

    test::RecordingSink sink;
    std::unique_ptr<BurnImage> image;
};

TEST_F(Crc16TableTest, Fixed694AndFixed471SwapSensorAndDescriptor) {
    // Entries are two bytes each. For Fixed694 the sensor checksum sits at offset 18 and the
    // descriptor's at 22.
    ASSERT_TRUE(BuildCrc16Table(*image, BackendClass::Fixed694, MemoryKind::SerialFlash));
    EXPECT_EQ(entryAt(*image, 0), crcOf(SectionId::RomCode, 0, 0x1000));
    EXPECT_EQ(entryAt(*image, 2), crcOf(SectionId::RomCode, 0, 0x800));
    EXPECT_EQ(entryAt(*image, 16), crcOf(SectionId::RomCode, 0x4000, 0x4800));
    EXPECT_EQ(entryAt(*image, 18), crcOf(SectionId::Sensor, 0, 0x7800));
    EXPECT_EQ(entryAt(*image, 20), crcOf(SectionId::Parameters, 0, 0xF00));
    EXPECT_EQ(entryAt(*image, 22), crcOf(SectionId::Descriptor, 0, 0x1000));

    // Rebuilding on the same image for Fixed471 swaps those two entries.
    ASSERT_TRUE(BuildCrc16Table(*image, BackendClass::Fixed471, MemoryKind::SerialFlash));
    EXPECT_EQ(entryAt(*image, 4), crcOf(SectionId::RomCode, 0x1000, 0x1800));
    EXPECT_EQ(entryAt(*image, 18), crcOf(SectionId::Descriptor, 0, 0x1000));
    EXPECT_EQ(entryAt(*image, 22), crcOf(SectionId::Sensor, 0, 0x7800));
    // 24 bytes, twelve entries of two bytes.
    EXPECT_EQ(Crc16TableLength(BackendClass::Fixed471, MemoryKind::SerialFlash), 24u);
}

TEST_F(Crc16TableTest, Fixed583LeavesOffsets8To16Erased) {
    ASSERT_TRUE(BuildCrc16Table(*image, BackendClass::Fixed583, MemoryKind::SerialFlash));
    EXPECT_EQ(entryAt(*image, 0), crcOf(SectionId::RomCode, 0, 0x4000));
    EXPECT_EQ(entryAt(*image, 6), crcOf(SectionId::RomCode, 0x5000, 0x6000));
    // Fixed583 keeps the five entries at offsets 8 to 16 at 0xFFFF.
    for (std::size_t offset = 8; offset <= 16; offset += 2)
        EXPECT_EQ(entryAt(*image, offset), 0xFFFF) << offset;
    EXPECT_EQ(entryAt(*image, 18), crcOf(SectionId::Sensor, 0, 0x6000));
}

TEST_F(Crc16TableTest, CompactAeOnFlashHas18Bytes) {
    ASSERT_TRUE(BuildCrc16Table(*image, BackendClass::CompactAe, MemoryKind::SerialFlash));
    EXPECT_EQ(entryAt(*image, 0), crcOf(SectionId::RomCode, 0, 0x2000));
    EXPECT_EQ(entryAt(*image, 16), crcOf(SectionId::RomCode, 0x8000, 0x9000));
    // Offset 18 lies past the 18-byte table, so it stays erased.
    EXPECT_EQ(entryAt(*image, 18), 0xFFFF);
    EXPECT_EQ(Crc16TableLength(BackendClass::CompactAe, MemoryKind::SerialFlash), 18u);
}

TEST_F(Crc16TableTest, BackendsWithoutTableLeaveItErased) {
    // The table is filled first so that the checks show a refused build erasing it again, with no
    // earlier entries left.
    BuildCrc16Table(*image, BackendClass::Fixed694, MemoryKind::SerialFlash);
    const std::pair<BackendClass, MemoryKind> none[] = {
        {BackendClass::CompactVideo, MemoryKind::SerialFlash},
        {BackendClass::CompactAe, MemoryKind::Eeprom},
        {BackendClass::Fixed2048, MemoryKind::SerialFlash},
    };
    for (auto [backend, storage] : none) {
        EXPECT_FALSE(BuildCrc16Table(*image, backend, storage));
        EXPECT_TRUE(image->section(SectionId::Crc16Table).startsErased(24));
        EXPECT_EQ(Crc16TableLength(backend, storage), 0u);
    }
}

} // namespace
} // namespace tindrel
