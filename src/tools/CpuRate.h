#pragma once

#include "device/Backend.h"
#include "device/TindrelLib.h"

namespace tindrel {

// The argument of PullCpuRate for a burn: false keeps the chip's CPU at 12 MHz, true lets the
// library raise it. A set force flag always keeps 12 MHz; a few backends decide by the flash type
// (an SST flash keeps 12 MHz). Needs an open connection for GetFlashType.
bool CpuRateSelection(TindrelLib& lib, const RomVersion& version, bool forceSlowRate);

} // namespace tindrel
