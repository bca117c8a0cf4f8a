/*
 * Tests the storage layout tables and the sensor directory header parser. The layouts place each
 * named storage area at an address and length for a given backend class and storage kind. They are
 * checked as a whole for bounds and overlap, and then for how backends, the tag745 flag and rom
 * version bytes choose among them. Fixed addresses expected by the burn steps are checked last,
 * before the parser's length rule and refusals.
 */
#include "image/StorageLayout.h"

#include "image/SensorDirectory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace tindrel {
namespace {

// Bounds for the self-check: a serial-flash layout must fit 0x10000 bytes and an EEPROM layout
// 1024.
constexpr std::uint32_t kFlashSize = 0x10000;
constexpr std::uint32_t kLargestEeprom = 1024;

// Self-check over every layout: whole areas are unique, inside their storage and do not overlap;
// each part lies inside its whole area of the same layout.
TEST(StorageLayout, EveryLayoutFitsTheFlashWithoutOverlap) {
    // Each layout's id must equal its index below LayoutId::Count, so the table is kept in id
    // order.
    for (std::size_t i = 0; i < static_cast<std::size_t>(LayoutId::Count); ++i) {
        const auto& layout = StorageLayoutById(static_cast<LayoutId>(i));
        EXPECT_EQ(static_cast<std::size_t>(layout.id), i) << layout.name;
        const std::uint32_t size =
            layout.storage == MemoryKind::Eeprom ? kLargestEeprom : kFlashSize;
        std::vector<AreaPlacement> areas;
        for (const AreaPlacement& place : layout.areas) {
            // No area may appear twice in one layout.
            EXPECT_EQ(std::count_if(layout.areas.begin(), layout.areas.end(),
                                    [&](const auto& a) { return a.area == place.area; }),
                      1)
                << layout.name;
            EXPECT_LE(place.address + place.length, size) << layout.name;
            // A part must have a fixed length and lie inside its whole area. Only whole areas take
            // part in the overlap check.
            if (const auto whole = PartOf(place.area)) {
                const auto container = layout.find(*whole);
                ASSERT_TRUE(container) << layout.name;
                EXPECT_NE(place.length, kLengthFromData) << layout.name;
                EXPECT_GE(place.address, container->address) << layout.name;
                EXPECT_LE(place.address + place.length, container->address + container->length)
                    << layout.name;
            } else {
                areas.push_back(place);
            }
        }
        // Sorted by address, each whole area must end at or before the next one starts, so
        // touching ends are allowed.
        std::sort(areas.begin(), areas.end(),
                  [](const auto& a, const auto& b) { return a.address < b.address; });
        for (std::size_t k = 0; k + 1 < areas.size(); ++k) {
            EXPECT_LE(areas[k].address + areas[k].length, areas[k + 1].address)
                << layout.name << " area " << k;
        }
    }
}

// Every backend has its serial-flash layout; the compact ones also their EEPROM layout, which
// holds the base part and the sensor table alone.
TEST(StorageLayout, EveryBackendHasALayoutPerStorageKind) {
    const BackendClass backends[] = {BackendClass::CompactAe, BackendClass::CompactVideo,
                                     BackendClass::Fixed694,  BackendClass::Fixed583,
                                     BackendClass::Fixed471,  BackendClass::Fixed2048};
    for (BackendClass backend : backends) {
        // Both values of the flag must give a flash layout with RomCode and its first bytes.
        for (bool tag745 : {false, true}) {
            const auto& flash = SerialFlashLayout(backend, tag745);
            EXPECT_EQ(flash.storage, MemoryKind::SerialFlash) << flash.name;
            EXPECT_TRUE(flash.find(StorageArea::RomCode)) << flash.name;
            EXPECT_TRUE(flash.find(StorageArea::RomCodeFirstBytes)) << flash.name;
        }
        if (!IsCompactBackend(backend)) {
            // Non-compact backends have no EEPROM layout, and asking for one throws out_of_range.
            EXPECT_THROW(CompactEepromLayout(backend), std::out_of_range);
            continue;
        }
        const auto& eeprom = CompactEepromLayout(backend);
        EXPECT_EQ(eeprom.storage, MemoryKind::Eeprom) << eeprom.name;
        ASSERT_EQ(eeprom.areas.size(), 1u) << eeprom.name;
        // The base part takes its length from the data.
        EXPECT_EQ(eeprom.at(StorageArea::CompactBase).length, kLengthFromData);
        // at throws out_of_range for an absent area, while find returns empty.
        EXPECT_THROW(eeprom.at(StorageArea::RomCode), std::out_of_range);
    }
}

// The places the burn steps, the target files and the serial-number reader take from the table.
TEST(StorageLayout, PartsAndCompactAreasSitWhereTheCameraKeepsThem) {
    struct Case {
        BackendClass backend;
        bool tag745;
        StorageArea area;
        std::uint32_t address;
        std::uint32_t length;
    };
    using A = StorageArea;
    const Case cases[] = {
        {BackendClass::CompactVideo, false, A::RomCode, 0x6000, 0x9000},
        {BackendClass::CompactVideo, false, A::RomCodeFirstBytes, 0x6000, 16},
        {BackendClass::CompactVideo, false, A::IspIq, 0x3000, 0x1000},
        {BackendClass::CompactVideo, false, A::IspIqProbe, 0x3000, 8},
        {BackendClass::CompactVideo, false, A::CompactBase, 0, 0x1000},
        {BackendClass::CompactVideo, false, A::StorageTail, 0xF000, 0x1000},
        {BackendClass::CompactAe, false, A::RomCode, 0x6000, 0x9000},
        {BackendClass::CompactAe, false, A::ApplicationParameters, 0x5100, kLengthFromData},
        {BackendClass::CompactAe, false, A::DriverParameters, 0x5500, 32},
        {BackendClass::Fixed694, false, A::RomCodeFirstBytes, 0, 16},
        {BackendClass::Fixed694, false, A::ManufacturerString, 0xC080, 64},
        {BackendClass::Fixed694, false, A::SerialNumberString, 0xC0C0, 64},
        {BackendClass::Fixed471, false, A::SerialNumberString, 0x58C0, 64},
        {BackendClass::Fixed2048, true, A::ManufacturerString, 0x8080, 64},
    };
    for (const Case& c : cases) {
        const auto& layout = SerialFlashLayout(c.backend, c.tag745);
        const auto place = layout.find(c.area);
        ASSERT_TRUE(place) << layout.name << " " << static_cast<int>(c.area);
        EXPECT_EQ(place->address, c.address) << layout.name << " " << static_cast<int>(c.area);
        EXPECT_EQ(place->length, c.length) << layout.name << " " << static_cast<int>(c.area);
    }
    // CompactAe has no IspIq area, unlike CompactVideo above.
    EXPECT_FALSE(SerialFlashLayout(BackendClass::CompactAe, false).find(A::IspIq));
    EXPECT_FALSE(SerialFlashLayout(BackendClass::CompactAe, false).find(A::VideoControl));
}

// The fixed layouts keep the parameter block on the flash, Fixed2048 in two halves of 0x400; the
// compact ones place it by its data.
TEST(StorageLayout, FixedLayoutsPlaceTheWholeParameterBlock) {
    // Each fixed layout with its expected Parameters length. Only the 0x400 ones also have an
    // upper half.
    const std::pair<LayoutId, std::uint32_t> fixed[] = {
        {LayoutId::Fixed694, 0xF00},        {LayoutId::Fixed583, 0xF00},
        {LayoutId::Fixed471, 0xF00},        {LayoutId::Fixed2048, 0x400},
        {LayoutId::Fixed2048Tag745, 0x400},
    };
    for (const auto& [id, lower] : fixed) {
        const auto& layout = StorageLayoutById(id);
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
        EXPECT_FALSE(StorageLayoutById(id).find(StorageArea::Parameters));
        EXPECT_FALSE(StorageLayoutById(id).find(StorageArea::ParametersUpper));
    }
}

TEST(StorageLayout, BackendsAndTheTag745ChooseTheirLayout) {
    // The flag picks a separate layout only for Fixed2048. Fixed583 and CompactAe keep their usual
    // one when it is true.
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
    // Version bytes starting "745" choose the tag745 layout: the upper parameters move to 0xE000,
    // Custom is 0x2800 long, and DefectVga replaces Defect.
    RomVersion v{{'7', '4', '5', 'r', '0', 1, 0, 0}};
    const auto& layout = SerialFlashLayout(v);
    EXPECT_EQ(layout.find(StorageArea::ParametersUpper)->address, 0xE000u);
    EXPECT_EQ(layout.find(StorageArea::Custom)->length, 0x2800u);
    EXPECT_EQ(layout.find(StorageArea::DefectVga)->address, 0x8600u);
    EXPECT_FALSE(layout.find(StorageArea::Defect));
    // A '6' as the third byte gives the plain layout, which has no Crc16Table area.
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
    // The header is the count byte plus N+1 two-byte addresses, so 7 bytes. Adding the span 0x0122
    // − 0x0107 = 27 gives 34.
    EXPECT_EQ(SensorTableLength(twoTables), 34u);
    // Addresses above 0x7FFF count as negative; the difference still holds.
    const std::vector<std::uint8_t> high = {1, 0x80, 0x00, 0x80, 0x10};
    // A 5-byte header plus the span 0x8010 − 0x8000.
    EXPECT_EQ(SensorTableLength(high), 0x10u + 5);
    const std::vector<std::uint8_t> empty = {0, 0x00, 0x03};
    // With N = 0 only the count and one address remain, 3 bytes.
    EXPECT_EQ(SensorTableLength(empty), 3u);
}

TEST(SensorDirectory, IncompleteOrBackwardHeadersAreRefused) {
    // The empty vector lacks even the count byte.
    const std::vector<std::vector<std::uint8_t>> refused = {
        {},
        {2, 0x01, 0x07, 0x01, 0x10}, // end address missing
        {1, 0x01, 0x20, 0x01, 0x10}, // end before start
        {1, 0x7F, 0xF0, 0x80, 0x10}, // wraps from positive to negative
    };
    // Each header gives an empty result, and the streamed size tells which row failed.
    for (const auto& data : refused)
        EXPECT_FALSE(SensorTableLength(data)) << data.size();
}

} // namespace
} // namespace tindrel
