#include "burn/BurnStep.h"

#include "device/DeviceMessages.h"

namespace tindrel {

std::optional<RomVersion> ReadStepRomVersion(TindrelLib& lib, MessageSink& sink) {
    RomVersion version;
    if (lib.GetRomVersion(version.bytes))
        return version;
    sink.message(MessageOf(DeviceMessage::RomVersionFailed));
    return std::nullopt;
}

std::optional<MemoryKind> ProbeStepStorage(TindrelLib& lib, MessageSink& sink) {
    std::uint8_t kind = 0;
    if (!lib.ProbeMem(kind)) {
        sink.message(MessageOf(DeviceMessage::ProbeFailed));
        return std::nullopt;
    }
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
