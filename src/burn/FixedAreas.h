#pragma once

#include "burn/StorageAccess.h"
#include "image/BurnImage.h"
#include "image/StorageLayout.h"

#include <optional>
#include <span>
#include <utility>

namespace tindrel {

// Where a storage area's bytes sit in the burn image: its section and the offset in it.
struct AreaSection {
    StorageArea area;
    SectionId section;
    std::size_t offset;
};

// The section an area's bytes sit in; nothing for an area without a section of its own.
std::optional<AreaSection> SectionOfArea(StorageArea area);

// The image's bytes of an area of the layout: as many as the area holds, from its section's
// offset; nothing when the layout has no such area or the area has no section of its own.
std::optional<std::span<std::uint8_t>> AreaBytes(BurnImage& image, const StorageLayout& layout,
                                                 StorageArea area);

// Reads the whole area from the storage into its section. True when the layout has no such area.
Result<void> ReadArea(StorageAccess& storage, BurnImage& image, const StorageLayout& layout,
                      StorageArea area);
// Areas of a step, each with whether the step wants it.
using WantedAreas = std::span<const std::pair<bool, StorageArea>>;

// Reads, or writes, each wanted area in turn; the first failure ends it.
Result<void> ReadAreas(StorageAccess& storage, BurnImage& image, const StorageLayout& layout,
                       WantedAreas areas);
Result<void> WriteAreas(StorageAccess& storage, BurnImage& image, const StorageLayout& layout,
                        WantedAreas areas);

// Writes the area's bytes from its section, skipping its first `skip` bytes.
Result<void> WriteArea(StorageAccess& storage, BurnImage& image, const StorageLayout& layout,
                       StorageArea area, std::size_t skip = 0);

} // namespace tindrel
