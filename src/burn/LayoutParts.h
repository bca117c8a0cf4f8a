#pragma once

#include "burn/StorageAccess.h"
#include "image/StorageLayout.h"

#include <cstdint>
#include <span>

namespace tindrel {

// Writes the ROM code of the layout but its first bytes, in two requests: up to 64 bytes from the
// area's start, then the rest.
Result<void> WriteRomCodeBody(StorageAccess& storage, std::span<const std::uint8_t> rom,
                              const StorageLayout& layout);

// The verify's last act: writes the ROM code's first bytes, reads them back and compares.
Result<void> CompleteRomCode(StorageAccess& storage, std::span<const std::uint8_t> rom,
                             const StorageLayout& layout);

// The ROM code's first bytes, as long as the layout's part says.
std::span<const std::uint8_t> RomCodeFirstBytes(std::span<const std::uint8_t> rom,
                                                const StorageLayout& layout);

// True when the ISP IQ bytes (from the area's start) hold a table: their probe is not all erased.
bool IspIqHoldsTable(std::span<const std::uint8_t> iq, const StorageLayout& layout);

} // namespace tindrel
