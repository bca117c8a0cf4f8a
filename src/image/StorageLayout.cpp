/*
 * Holds the storage layouts as constant placement tables and maps a backend, a ROM version or a
 * layout id to one of them. Each layout is a span over one of the arrays below.
 * StorageLayout::find scans that span for an area's placement, and at turns a miss into
 * std::out_of_range. Part areas (the ROM code's first bytes, the ISP IQ probe and the string
 * slots) overlap the area that holds them, and PartOf maps a part to its whole through kParts.
 */
#include "image/StorageLayout.h"

#include "common/KeyedTable.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace tindrel {
namespace {

using A = StorageArea;

// The fixed block's string slots the Reservation boxes keep, as placements at a block address.
constexpr AreaPlacement manufacturerSlot(std::uint32_t block) {
    // Slot j sits at block + 64 × j; the manufacturer slot is j = 2, so for block 0xC000 it spans
    // 0xC080..0xC0BF.
    return {A::ManufacturerString, block + 2 * kFixedStringSlotSize, kFixedStringSlotSize};
}
constexpr AreaPlacement serialNumberSlot(std::uint32_t block) {
    // Slot j = 3: for block 0x8000 it spans 0x80C0..0x80FF.
    return {A::SerialNumberString, block + 3 * kFixedStringSlotSize, kFixedStringSlotSize};
}

// The ROM code's first 16 bytes.
constexpr AreaPlacement romCodeFirstBytes(std::uint32_t rom) {
    return {A::RomCodeFirstBytes, rom, 16};
}

// The 0xF00-byte parameter block at 0xC000 ends at 0xCF00, where the CRC table follows within the
// same 4 KiB.
constexpr std::array<AreaPlacement, 9> kFixed694{{
    {A::RomCode, 0x0000, 0x4800},
    {A::Sensor, 0x4800, 0x7800},
    {A::Parameters, 0xC000, 0xF00},
    {A::Crc16Table, 0xCF00, 24},
    {A::Descriptor, 0xD000, 0x1000},
    {A::Custom, 0xE000, 0x1000},
    romCodeFirstBytes(0x0000),
    manufacturerSlot(0xC000),
    serialNumberSlot(0xC000),
}};

// As Fixed694, but the ROM code takes 0x6000 bytes and the sensor area shrinks to 0x6000, so both
// still end at 0xC000.
constexpr std::array<AreaPlacement, 9> kFixed583{{
    {A::RomCode, 0x0000, 0x6000},
    {A::Sensor, 0x6000, 0x6000},
    {A::Parameters, 0xC000, 0xF00},
    {A::Crc16Table, 0xCF00, 24},
    {A::Descriptor, 0xD000, 0x1000},
    {A::Custom, 0xE000, 0x1000},
    romCodeFirstBytes(0x0000),
    manufacturerSlot(0xC000),
    serialNumberSlot(0xC000),
}};

// The parameter block moves to 0x5800 and the sensor area to the end (0x7800 + 0x7800 reaches
// 0xF000); the string slots follow the block to 0x5800.
constexpr std::array<AreaPlacement, 9> kFixed471{{
    {A::RomCode, 0x0000, 0x4800},
    {A::Descriptor, 0x4800, 0x1000},
    {A::Parameters, 0x5800, 0xF00},
    {A::Crc16Table, 0x6700, 24},
    {A::Custom, 0x6800, 0x1000},
    {A::Sensor, 0x7800, 0x7800},
    romCodeFirstBytes(0x0000),
    manufacturerSlot(0x5800),
    serialNumberSlot(0x5800),
}};

// No Crc16Table placement here. The parameter block is split into two 0x400-byte areas at 0x8000
// and 0x8400.
constexpr std::array<AreaPlacement, 10> kFixed2048{{
    {A::RomCode, 0x0000, 0x7800},
    {A::Descriptor, 0x7800, 0x800},
    {A::Parameters, 0x8000, 0x400},
    {A::ParametersUpper, 0x8400, 0x400},
    {A::Sensor, 0x8800, 0x2000},
    {A::Defect, 0xA800, 0x1000},
    {A::Custom, 0xB800, 0x3800},
    romCodeFirstBytes(0x0000),
    manufacturerSlot(0x8000),
    serialNumberSlot(0x8000),
}};

// The 745R variant puts the two defect areas where the upper parameter half was. It moves that
// half to 0xE000, just past the shortened Custom area (0xB800 + 0x2800).
constexpr std::array<AreaPlacement, 11> kFixed2048Tag745{{
    {A::RomCode, 0x0000, 0x7800},
    {A::Descriptor, 0x7800, 0x800},
    {A::Parameters, 0x8000, 0x400},
    {A::DefectSxga, 0x8400, 0x200},
    {A::DefectVga, 0x8600, 0x200},
    {A::Sensor, 0x8800, 0x2000},
    {A::Custom, 0xB800, 0x2800},
    {A::ParametersUpper, 0xE000, 0x400},
    romCodeFirstBytes(0x0000),
    manufacturerSlot(0x8000),
    serialNumberSlot(0x8000),
}};

// The base part and the sensor table share the first 4 KiB of the serial flash.
constexpr std::array<AreaPlacement, 9> kCompactVideo{{
    {A::CompactBase, 0x0000, 0x1000},
    {A::VideoControl, 0x1000, 118},
    {A::IspIq, 0x3000, 0x1000},
    {A::ApplicationParameters, 0x5100, kLengthFromData},
    {A::DriverParameters, 0x5500, 32},
    {A::RomCode, 0x6000, 0x9000},
    {A::StorageTail, 0xF000, 0x1000},
    romCodeFirstBytes(0x6000),
    {A::IspIqProbe, 0x3000, 8},
}};

// Instead of CompactVideo's video control and ISP IQ areas, the CompactAe flash keeps an 18-byte
// CRC table at 0x5000.
constexpr std::array<AreaPlacement, 7> kCompactAe{{
    {A::CompactBase, 0x0000, 0x1000},
    {A::Crc16Table, 0x5000, 18},
    {A::ApplicationParameters, 0x5100, kLengthFromData},
    {A::DriverParameters, 0x5500, 32},
    {A::RomCode, 0x6000, 0x9000},
    {A::StorageTail, 0xF000, 0x1000},
    romCodeFirstBytes(0x6000),
}};

// On an EEPROM the compact backends keep the base part and the sensor table alone.
constexpr std::array<AreaPlacement, 1> kCompactEeprom{{
    {A::CompactBase, 0x0000, kLengthFromData},
}};

// StorageLayoutById indexes this array by the id's value, so rows must stay in LayoutId order; the
// two EEPROM layouts share one placement table.
constexpr std::array<StorageLayout, 9> kLayouts{{
    {LayoutId::Fixed694, "Fixed694", MemoryKind::SerialFlash, kFixed694},
    {LayoutId::Fixed583, "Fixed583", MemoryKind::SerialFlash, kFixed583},
    {LayoutId::Fixed471, "Fixed471", MemoryKind::SerialFlash, kFixed471},
    {LayoutId::Fixed2048, "Fixed2048", MemoryKind::SerialFlash, kFixed2048},
    {LayoutId::Fixed2048Tag745, "Fixed2048 745R", MemoryKind::SerialFlash, kFixed2048Tag745},
    {LayoutId::CompactVideo, "CompactVideo", MemoryKind::SerialFlash, kCompactVideo},
    {LayoutId::CompactAe, "CompactAe", MemoryKind::SerialFlash, kCompactAe},
    {LayoutId::CompactVideoEeprom, "CompactVideo EEPROM", MemoryKind::Eeprom, kCompactEeprom},
    {LayoutId::CompactAeEeprom, "CompactAe EEPROM", MemoryKind::Eeprom, kCompactEeprom},
}};

static_assert(HasRowForEveryKey(kLayouts, &StorageLayout::id));

struct AreaPart {
    StorageArea part;
    StorageArea whole;
};

// Maps each part to the area holding it; an area that is only a whole here, such as RomCode, makes
// PartOf give nothing.
constexpr std::array<AreaPart, 4> kParts{{
    {A::RomCodeFirstBytes, A::RomCode},
    {A::IspIqProbe, A::IspIq},
    {A::ManufacturerString, A::Parameters},
    {A::SerialNumberString, A::Parameters},
}};

// Fixed2048 breaks out of the switch to the tag test, as does any value outside the listed cases.
LayoutId layoutOf(BackendClass backend, bool tag745) {
    switch (backend) {
    case BackendClass::Fixed694:
        return LayoutId::Fixed694;
    case BackendClass::Fixed583:
        return LayoutId::Fixed583;
    case BackendClass::Fixed471:
        return LayoutId::Fixed471;
    case BackendClass::Fixed2048:
        break;
    case BackendClass::CompactVideo:
        return LayoutId::CompactVideo;
    case BackendClass::CompactAe:
        return LayoutId::CompactAe;
    }
    return tag745 ? LayoutId::Fixed2048Tag745 : LayoutId::Fixed2048;
}

} // namespace

// Linear search over at most 11 placements; the first placement of the area wins.
std::optional<AreaPlacement> StorageLayout::find(StorageArea area) const {
    auto it = std::find_if(areas.begin(), areas.end(),
                           [area](const AreaPlacement& p) { return p.area == area; });
    if (it == areas.end())
        return std::nullopt;
    return *it;
}

AreaPlacement StorageLayout::at(StorageArea area) const {
    const auto placement = find(area);
    if (!placement)
        throw std::out_of_range("storage area not in layout " + std::string(name));
    return *placement;
}

std::optional<StorageArea> PartOf(StorageArea area) {
    const auto it = std::find_if(kParts.begin(), kParts.end(),
                                 [area](const AreaPart& row) { return row.part == area; });
    if (it == kParts.end())
        return std::nullopt;
    return it->whole;
}

const StorageLayout& StorageLayoutById(LayoutId id) {
    // std::array::at throws std::out_of_range for LayoutId::Count or any value past the table.
    return kLayouts.at(static_cast<std::size_t>(id));
}

const StorageLayout& SerialFlashLayout(BackendClass backend, bool tag745) {
    return StorageLayoutById(layoutOf(backend, tag745));
}

// Classifies the backend from the ROM version and passes whether it carries the "745R" tag;
// layoutOf uses the tag only for Fixed2048.
const StorageLayout& SerialFlashLayout(const RomVersion& version) {
    return SerialFlashLayout(ClassifyBackend(version), IsTag(version, "745R"));
}

const StorageLayout& CompactEepromLayout(BackendClass backend) {
    // Callers must check the backend first or be ready for std::out_of_range.
    if (!IsCompactBackend(backend))
        throw std::out_of_range("a fixed backend keeps no EEPROM layout");
    return StorageLayoutById(backend == BackendClass::CompactVideo ? LayoutId::CompactVideoEeprom
                                                                   : LayoutId::CompactAeEeprom);
}

} // namespace tindrel
