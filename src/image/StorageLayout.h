#pragma once

#include "device/Backend.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tindrel {

// The areas a burn writes and reads on the serial flash.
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
};

// A length of kLengthFromData means the data itself says how long the area is.
inline constexpr std::uint32_t kLengthFromData = 0;

struct AreaPlacement {
    StorageArea area;
    std::uint32_t address;
    std::uint32_t length;
};

// The serial-flash layouts, one per backend and the "745R" variant of Fixed2048.
enum class LayoutId {
    Fixed694,
    Fixed583,
    Fixed471,
    Fixed2048,
    Fixed2048Tag745,
    CompactVideo,
    CompactAe,
    Count
};

struct StorageLayout {
    LayoutId id;
    std::string_view name;
    std::span<const AreaPlacement> areas;

    // The area's placement; nothing when the layout does not hold the area.
    std::optional<AreaPlacement> find(StorageArea area) const;
};

// Block offset of the Fixed2048 upper parameter half.
inline constexpr std::uint32_t kFixed2048UpperParameterOffset = 0x400;

// The serial-flash layout of a backend; tag745 selects the "745R" variant of Fixed2048. On the
// compact backends the parameter base part and the sensor table sit at 0 and at the parameter
// length, which only the data tells, so those two are not in the table.
const StorageLayout& SerialFlashLayout(BackendClass backend, bool tag745);
const StorageLayout& SerialFlashLayout(const RomVersion& version);
const StorageLayout& SerialFlashLayout(LayoutId id);

} // namespace tindrel
