/*
 * Wraps the two library queries a burn step starts with, turning a false return into a failed
 * Result with a device message.
 */
#include "burn/BurnStep.h"

#include "device/DeviceMessages.h"

namespace tindrel {

Result<RomVersion> ReadStepRomVersion(TindrelLib& lib) {
    RomVersion version;
    if (lib.GetRomVersion(version.bytes))
        return version;
    return Fail(MessageOf(DeviceMessage::RomVersionFailed));
}

Result<MemoryKind> ProbeStepStorage(TindrelLib& lib) {
    std::uint8_t kind = 0;
    if (!lib.ProbeMem(kind))
        return Fail(MessageOf(DeviceMessage::ProbeFailed));
    // Code 1 is serial flash and 2 is EEPROM. Any other code gives None, which the compact erase
    // treats as nothing to erase.
    switch (kind) {
    case 1:
        return MemoryKind::SerialFlash;
    case 2:
        return MemoryKind::Eeprom;
    default:
        return MemoryKind::None;
    }
}

} // namespace tindrel
