#include "tools/Protection.h"

#include "tools/HexField.h"

#include <algorithm>
#include <span>

namespace tindrel {
namespace {

struct BackendAddress {
    BackendClass backend;
    std::uint16_t address;
};

constexpr BackendAddress kProtectionByteAddresses[] = {
    {BackendClass::CompactAe, 0x000F}, {BackendClass::CompactVideo, 0x000F},
    {BackendClass::Fixed694, 0xC034},  {BackendClass::Fixed583, 0xC034},
    {BackendClass::Fixed471, 0x5834},  {BackendClass::Fixed2048, 0x8034},
};

} // namespace

std::uint16_t ProtectionByteAddress(BackendClass backend) {
    return std::ranges::find(kProtectionByteAddresses, backend, &BackendAddress::backend)->address;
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
