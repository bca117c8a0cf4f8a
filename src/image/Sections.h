/*
 * Names each section of the burn image and gives its display name and fixed capacity. InfoOf finds
 * a section's row by indexing kSectionInfos with the enum's value. The rows must therefore stay in
 * SectionId order, and a new enumerator needs a row at the same position.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tindrel {

enum class SectionId {
    RomCode,
    Descriptor,
    Parameters,
    DeviceParameterCopy,
    Sensor,
    IspIq,
    Defect,
    DefectSxga,
    DefectVga,
    Custom,
    Crc16Table,
    AllInOne,
    StorageTail,
};

struct SectionInfo {
    SectionId id;
    std::string_view name;
    std::size_t capacity;
};

// Every section of the burn image with its fixed capacity, in SectionId order.
inline constexpr std::array<SectionInfo, 13> kSectionInfos{{
    {SectionId::RomCode, "RomCodeSection", 0x9000},
    {SectionId::Descriptor, "DescriptorSection", 0x1000},
    {SectionId::Parameters, "ParameterBlock", 0xF00},
    {SectionId::DeviceParameterCopy, "DeviceParameterCopy", 0xF00},
    {SectionId::Sensor, "SensorSection", 0x7800},
    {SectionId::IspIq, "IspIqSection", 0x1000},
    {SectionId::Defect, "DefectSection", 0x1000},
    {SectionId::DefectSxga, "DefectSxgaSection", 0x200},
    {SectionId::DefectVga, "DefectVgaSection", 0x200},
    {SectionId::Custom, "CustomSection", 0x3800},
    {SectionId::Crc16Table, "Crc16Table", 24},
    {SectionId::AllInOne, "AllInOneImage", 0x10000},
    {SectionId::StorageTail, "StorageTail", 0x1000},
}};

// No bounds check: id must be one of the 13 enumerators, e.g. SectionId::Crc16Table (value 10)
// gives the 24-byte row.
constexpr const SectionInfo& InfoOf(SectionId id) {
    return kSectionInfos[static_cast<std::size_t>(id)];
}

// The default value of SourceSection::fill and the value startsErased looks for.
inline constexpr std::uint8_t kErasedByte = 0xFF;

} // namespace tindrel
