#pragma once

#include "common/Result.h"
#include "device/Backend.h"
#include "image/BurnImage.h"

namespace tindrel {

// The CRC16 step of a pass, inside its open connection: fills Crc16Table for the backends that
// keep one (Fixed694, Fixed583, Fixed471, CompactAe on serial flash) and, when the pass burns
// the device, writes it at its storage address, reads it back and compares. Fails with the
// write's, the read's or the comparison's message.
Result<void> Crc16Step(TindrelLib& lib, BurnImage& image, const RomVersion& version,
                       MemoryKind storage, bool burnToDevice);

} // namespace tindrel
