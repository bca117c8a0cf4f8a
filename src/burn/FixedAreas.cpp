/*
 * Ties storage areas to bytes of the burn image and moves them between image and storage.
 * kAreaSections names each area's section and offset, AreaBytes trims that span to the layout's
 * length, and ReadArea and WriteArea move the span at the layout's address. ReadAreas and
 * WriteAreas walk a wanted list. An area missing from the layout or the table, or whose section is
 * too short, is skipped as a success.
 */
#include "burn/FixedAreas.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

using A = StorageArea;

// The areas that have a section of their own; the compact parts composed from the parameter
// block sit at offsets only the data tells.
constexpr std::array<AreaSection, 12> kAreaSections{{
    {A::RomCode, SectionId::RomCode, 0},
    {A::Descriptor, SectionId::Descriptor, 0},
    {A::Parameters, SectionId::Parameters, 0},
    {A::ParametersUpper, SectionId::Parameters, kFixed2048UpperParameterOffset},
    {A::Crc16Table, SectionId::Crc16Table, 0},
    {A::Custom, SectionId::Custom, 0},
    {A::Sensor, SectionId::Sensor, 0},
    {A::Defect, SectionId::Defect, 0},
    {A::DefectSxga, SectionId::DefectSxga, 0},
    {A::DefectVga, SectionId::DefectVga, 0},
    {A::IspIq, SectionId::IspIq, 0},
    {A::StorageTail, SectionId::StorageTail, 0},
}};

// Unwanted entries are passed over; the first failed move is returned and later areas are left
// untouched.
template <typename Move> Result<void> eachWanted(WantedAreas areas, Move move) {
    for (const auto& [wanted, area] : areas) {
        if (!wanted)
            continue;
        if (auto moved = move(area); !moved)
            return moved;
    }
    return Done();
}

} // namespace

// A linear search over the rows, where each area appears once; ParametersUpper is the only area
// that starts inside another area's section.
std::optional<AreaSection> SectionOfArea(StorageArea area) {
    const auto where = std::find_if(kAreaSections.begin(), kAreaSections.end(),
                                    [area](const AreaSection& row) { return row.area == area; });
    if (where == kAreaSections.end())
        return std::nullopt;
    return *where;
}

std::optional<std::span<std::uint8_t>> AreaBytes(BurnImage& image, const StorageLayout& layout,
                                                 StorageArea area) {
    const auto placement = layout.find(area);
    const auto where = SectionOfArea(area);
    if (!placement || !where)
        return std::nullopt;
    // The span covers the area's full layout length from the section offset, so ParametersUpper
    // starts at kFixed2048UpperParameterOffset in the parameter section. A section too short for
    // that yields nothing.
    return Within(image.section(where->section).bytes(), where->offset, placement->length);
}

Result<void> ReadArea(StorageAccess& storage, BurnImage& image, const StorageLayout& layout,
                      StorageArea area) {
    const auto bytes = AreaBytes(image, layout, area);
    if (!bytes)
        return Done();
    // AreaBytes succeeded, so the layout has the area and find cannot come back empty.
    return storage.read(layout.find(area)->address, *bytes);
}

Result<void> WriteArea(StorageAccess& storage, BurnImage& image, const StorageLayout& layout,
                       StorageArea area, std::size_t skip) {
    const auto bytes = AreaBytes(image, layout, area);
    // A skip at or past the area's size leaves nothing to write. Example: an area of 0x100 bytes
    // with skip 0x40 writes 0xC0 bytes at its address + 0x40.
    if (!bytes || skip >= bytes->size())
        return Done();
    return storage.write(layout.find(area)->address + static_cast<std::uint32_t>(skip),
                         bytes->subspan(skip));
}

Result<void> ReadAreas(StorageAccess& storage, BurnImage& image, const StorageLayout& layout,
                       WantedAreas areas) {
    return eachWanted(areas,
                      [&](StorageArea area) { return ReadArea(storage, image, layout, area); });
}

Result<void> WriteAreas(StorageAccess& storage, BurnImage& image, const StorageLayout& layout,
                        WantedAreas areas) {
    return eachWanted(areas,
                      [&](StorageArea area) { return WriteArea(storage, image, layout, area); });
}

} // namespace tindrel
