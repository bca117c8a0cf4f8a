#pragma once

#include "device/Backend.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tindrel {

// The areas a burn writes and reads on the storage.
enum class StorageArea {
    RomCode,
    Descriptor,
    Parameters,      // the block from offset 0 (Fixed2048: its lower 0x400 bytes)
    ParametersUpper, // Fixed2048: block bytes 0x400..0x7FF
    Crc16Table,
    Custom,
    Sensor,
    Defect,
    DefectSxga,
    DefectVga,
    VideoControl,          // compact: 118 bytes composed from the parameter block
    IspIq,                 // compact: the ISP IQ section
    ApplicationParameters, // compact: a record whose first byte is its length
    DriverParameters,      // compact: 32 bytes composed from the parameter block
    CompactBase,           // compact: the parameter base part with the sensor table behind it
    StorageTail,           // compact: the serial flash behind the ROM code, kept as read
    // Parts of the areas above (PartOf names the whole).
    RomCodeFirstBytes,  // written by the verify, last, so a broken burn leaves no bootable code
    IspIqProbe,         // all erased: the ISP IQ area holds no table
    ManufacturerString, // fixed: the block's manufacturer string slot
    SerialNumberString, // fixed: the block's serial number string slot
};

// A length of kLengthFromData means the data itself says how long the area is.
inline constexpr std::uint32_t kLengthFromData = 0;

// The fixed block's five string slots sit at 64 × j, j = 1..5.
inline constexpr std::uint32_t kFixedStringSlotSize = 64;

struct AreaPlacement {
    StorageArea area;
    std::uint32_t address;
    std::uint32_t length;
};

// The storage layouts: the serial flash of every backend and the "745R" variant of Fixed2048,
// and the EEPROM of the compact backends.
enum class LayoutId {
    Fixed694,
    Fixed583,
    Fixed471,
    Fixed2048,
    Fixed2048Tag745,
    CompactVideo,
    CompactAe,
    CompactVideoEeprom,
    CompactAeEeprom,
    Count
};

struct StorageLayout {
    LayoutId id;
    std::string_view name;
    MemoryKind storage;
    std::span<const AreaPlacement> areas;

    // The area's placement; nothing when the layout does not hold the area.
    std::optional<AreaPlacement> find(StorageArea area) const;
    // The placement of an area the layout always holds; std::out_of_range when it does not.
    AreaPlacement at(StorageArea area) const;
};

// Block offset of the Fixed2048 upper parameter half.
inline constexpr std::uint32_t kFixed2048UpperParameterOffset = 0x400;

// The area a part lies in; nothing for a whole area.
std::optional<StorageArea> PartOf(StorageArea area);

// The serial-flash layout of a backend; tag745 selects the "745R" variant of Fixed2048. On the
// compact backends the sensor table sits at the parameter length, which only the data tells.
const StorageLayout& SerialFlashLayout(BackendClass backend, bool tag745);
const StorageLayout& SerialFlashLayout(const RomVersion& version);
// The EEPROM layout of a compact backend (std::out_of_range for a fixed one): what it holds is
// as long as the EEPROM's size.
const StorageLayout& CompactEepromLayout(BackendClass backend);
const StorageLayout& StorageLayoutById(LayoutId id);

} // namespace tindrel
