#pragma once

#include "timing/TimingTableDocument.h"

#include <span>

namespace tindrel {

// The ASIC register lists a new document starts with; their lengths are the backend's entry
// counts (empty for backends 0 and 3).
std::span<const AsicRegisterWrite> DefaultAsicStartList(TimingBackend backend);
std::span<const AsicRegisterWrite> DefaultAsicStopList(TimingBackend backend);

} // namespace tindrel
