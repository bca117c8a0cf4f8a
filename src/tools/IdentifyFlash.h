#pragma once

#include "device/TindrelLib.h"
#include "tools/FlashModels.h"

namespace tindrel {

// Identifies the serial flash through its command port: the JEDEC id first (with the 0x7F
// continuation code), then the legacy commands 0x15, 0xD7, 0x90 and 0xAB, and finally writes the
// access settings that fit the family. Needs an open connection; leaves the access mode off.
FlashIdentity IdentifyFlash(TindrelLib& lib);

} // namespace tindrel
