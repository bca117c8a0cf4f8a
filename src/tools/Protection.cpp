#include "tools/Protection.h"

#include "tools/HexField.h"

#include <span>

namespace tindrel {

std::uint16_t ProtectionByteAddress(BackendClass backend) {
    switch (backend) {
    case BackendClass::CompactAe:
    case BackendClass::CompactVideo:
        return 0x000F;
    case BackendClass::Fixed694:
    case BackendClass::Fixed583:
        return 0xC034;
    case BackendClass::Fixed471:
        return 0x5834;
    case BackendClass::Fixed2048:
        return 0x8034;
    }
    return 0x8034;
}

std::uint8_t ReleaseProtection(TindrelLib& lib, BackendClass backend,
                               const std::optional<ProtectionEdit>& manual) {
    std::uint8_t protection = 0;
    std::uint16_t companion = 0xFFFF;
    if (manual && manual->checked) {
        protection = static_cast<std::uint8_t>(ReadHexField(manual->text).value_or(0) & 0xFF);
    } else {
        lib.ReqToDriver(request::ReadSerialFlash, ProtectionByteAddress(backend),
                        std::span<std::uint8_t>(&protection, 1));
    }
    const std::uint8_t chosen = protection;
    lib.SetWriteProtect(false, companion, protection);
    return chosen;
}

} // namespace tindrel
