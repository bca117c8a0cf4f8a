#include "image/StorageLayout.h"

#include "image/SensorDirectory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace tindrel {
namespace {

// Self-check over every layout: areas are unique, inside 64 KiB and do not overlap.
TEST(StorageLayout, EveryLayoutFitsTheFlashWithoutOverlap) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(LayoutId::Count); ++i) {
        const auto& layout = SerialFlashLayout(static_cast<LayoutId>(i));
        EXPECT_EQ(static_cast<std::size_t>(layout.id), i) << layout.name;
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

// The fixed layouts keep the parameter block on the flash, Fixed2048 in two halves of 0x400; the
// compact ones place it by its data.
TEST(StorageLayout, FixedLayoutsPlaceTheWholeParameterBlock) {
    const std::pair<LayoutId, std::uint32_t> fixed[] = {
        {LayoutId::Fixed694, 0xF00},        {LayoutId::Fixed583, 0xF00},
        {LayoutId::Fixed471, 0xF00},        {LayoutId::Fixed2048, 0x400},
        {LayoutId::Fixed2048Tag745, 0x400},
    };
    for (const auto& [id, lower] : fixed) {
        const auto& layout = SerialFlashLayout(id);
        const auto parameters = layout.find(StorageArea::Parameters);
        ASSERT_TRUE(parameters) << layout.name;
        EXPECT_EQ(parameters->length, lower) << layout.name;
        const auto upper = layout.find(StorageArea::ParametersUpper);
        EXPECT_EQ(upper.has_value(), lower == 0x400) << layout.name;
        if (upper) {
            EXPECT_EQ(upper->length, kFixed2048UpperParameterOffset) << layout.name;
        }
    }
    for (LayoutId id : {LayoutId::CompactVideo, LayoutId::CompactAe}) {
        EXPECT_FALSE(SerialFlashLayout(id).find(StorageArea::Parameters));
        EXPECT_FALSE(SerialFlashLayout(id).find(StorageArea::ParametersUpper));
    }
}

TEST(StorageLayout, BackendsAndTheTag745ChooseTheirLayout) {
    const std::tuple<BackendClass, bool, LayoutId> cases[] = {
        {BackendClass::Fixed694, false, LayoutId::Fixed694},
        {BackendClass::Fixed583, true, LayoutId::Fixed583},
        {BackendClass::Fixed471, false, LayoutId::Fixed471},
        {BackendClass::Fixed2048, false, LayoutId::Fixed2048},
        {BackendClass::Fixed2048, true, LayoutId::Fixed2048Tag745},
        {BackendClass::CompactVideo, false, LayoutId::CompactVideo},
        {BackendClass::CompactAe, true, LayoutId::CompactAe},
    };
    for (const auto& [backend, tag745, id] : cases)
        EXPECT_EQ(SerialFlashLayout(backend, tag745).id, id) << BackendName(backend);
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
