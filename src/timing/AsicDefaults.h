#pragma once

#include "timing/TimingTableDocument.h"

#include <span>

namespace tindrel {

// The ASIC register lists a new document starts with; their lengths are the backend's entry
// counts (empty for backends 0 and 3).
std::span<const AsicRegisterWrite> DefaultAsicStartList(TimingBackend backend);
std::span<const AsicRegisterWrite> DefaultAsicStopList(TimingBackend backend);

// The first two stop list entries (address and mask; any value) at `at`: where the power down
// sequence ends and the stop entries begin in a compiled stream (backends 1 and 2 only).
bool IsAsicStopMarkerAt(std::span<const std::uint8_t> bytes, std::size_t at, TimingBackend backend);

} // namespace tindrel
