#include "image/StorageLayout.h"

#include "image/SensorDirectory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace tindrel {
namespace {

// Self-check over every layout: areas are unique, inside 64 KiB and do not overlap.
TEST(StorageLayout, EveryLayoutFitsTheFlashWithoutOverlap) {
    const std::pair<BackendClass, bool> all[] = {
        {BackendClass::Fixed694, false},  {BackendClass::Fixed583, false},
        {BackendClass::Fixed471, false},  {BackendClass::Fixed2048, false},
        {BackendClass::Fixed2048, true},  {BackendClass::CompactVideo, false},
        {BackendClass::CompactAe, false},
    };
    for (auto [backend, tag745] : all) {
        const auto& layout = SerialFlashLayout(backend, tag745);
        std::vector<AreaPlacement> areas(layout.areas.begin(), layout.areas.end());
        std::sort(areas.begin(), areas.end(),
                  [](const auto& a, const auto& b) { return a.address < b.address; });
        for (std::size_t i = 0; i < areas.size(); ++i) {
            EXPECT_LE(areas[i].address + areas[i].length, 0x10000u) << layout.name;
            if (i + 1 < areas.size()) {
                EXPECT_LE(areas[i].address + areas[i].length, areas[i + 1].address)
                    << layout.name << " area " << i;
            }
            EXPECT_EQ(std::count_if(areas.begin(), areas.end(),
                                    [&](const auto& a) { return a.area == areas[i].area; }),
                      1)
                << layout.name;
        }
    }
}

TEST(StorageLayout, Tag745MovesCustomDefectsAndUpperParameters) {
    RomVersion v{{'7', '4', '5', 'r', '0', 1, 0, 0}};
    const auto& layout = SerialFlashLayout(v);
    EXPECT_EQ(layout.find(StorageArea::ParametersUpper)->address, 0xE000u);
    EXPECT_EQ(layout.find(StorageArea::Custom)->length, 0x2800u);
    EXPECT_EQ(layout.find(StorageArea::DefectVga)->address, 0x8600u);
    EXPECT_FALSE(layout.find(StorageArea::Defect));
    v.bytes[2] = '6';
    const auto& plain = SerialFlashLayout(v);
    EXPECT_EQ(plain.find(StorageArea::ParametersUpper)->address, 0x8400u);
    EXPECT_EQ(plain.find(StorageArea::Defect)->address, 0xA800u);
    EXPECT_FALSE(plain.find(StorageArea::Crc16Table));
}

TEST(StorageLayout, TimingBackendsPlaceTheirAreas) {
    const auto& f471 = SerialFlashLayout(BackendClass::Fixed471, false);
    EXPECT_EQ(f471.find(StorageArea::Crc16Table)->address, 0x6700u);
    EXPECT_EQ(f471.find(StorageArea::Sensor)->address, 0x7800u);
    const auto& f583 = SerialFlashLayout(BackendClass::Fixed583, false);
    EXPECT_EQ(f583.find(StorageArea::Sensor)->length, 0x6000u);
    EXPECT_EQ(
        SerialFlashLayout(BackendClass::CompactAe, false).find(StorageArea::Crc16Table)->length,
        18u);
}

TEST(SensorDirectory, LengthFromTheHeader) {
    // N = 2, tables of 27 bytes in all starting at 0x0107 (header at 0x0100).
    const std::vector<std::uint8_t> twoTables = {2, 0x01, 0x07, 0x01, 0x10, 0x01, 0x22};
    EXPECT_EQ(SensorTableLength(twoTables), 34u);
    // Addresses above 0x7FFF count as negative; the difference still holds.
    const std::vector<std::uint8_t> high = {1, 0x80, 0x00, 0x80, 0x10};
    EXPECT_EQ(SensorTableLength(high), 0x10u + 5);
    const std::vector<std::uint8_t> empty = {0, 0x00, 0x03};
    EXPECT_EQ(SensorTableLength(empty), 3u);
}

TEST(SensorDirectory, IncompleteOrBackwardHeadersAreRefused) {
    const std::vector<std::vector<std::uint8_t>> refused = {
        {},
        {2, 0x01, 0x07, 0x01, 0x10}, // end address missing
        {1, 0x01, 0x20, 0x01, 0x10}, // end before start
        {1, 0x7F, 0xF0, 0x80, 0x10}, // wraps from positive to negative
    };
    for (const auto& data : refused)
        EXPECT_FALSE(SensorTableLength(data)) << data.size();
}

} // namespace
} // namespace tindrel
