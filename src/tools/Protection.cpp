/*
 * Maps each backend to the storage address of its protection byte and lifts the write protection
 * with a byte. ReleaseProtection takes that byte from the user's edit when one is offered and
 * checked, and otherwise reads it from the address that ProtectionByteAddress gives.
 */
#include "tools/Protection.h"

#include "common/KeyedTable.h"
#include "tools/HexField.h"

#include <array>
#include <span>

namespace tindrel {
namespace {

struct BackendAddress {
    BackendClass backend;
    std::uint16_t address;
};

// One row per backend, in BackendClass order.
constexpr std::array<BackendAddress, 6> kProtectionByteAddresses{{
    {BackendClass::CompactAe, 0x000F},
    {BackendClass::CompactVideo, 0x000F},
    {BackendClass::Fixed694, 0xC034},
    {BackendClass::Fixed583, 0xC034},
    {BackendClass::Fixed471, 0x5834},
    {BackendClass::Fixed2048, 0x8034},
}};
// ProtectionByteAddress indexes the table by the enum value, which is right only while this order
// check holds.
static_assert(RowsInKeyOrder(kProtectionByteAddresses, &BackendAddress::backend));

} // namespace

std::uint16_t ProtectionByteAddress(BackendClass backend) {
    return kProtectionByteAddresses.at(static_cast<std::size_t>(backend)).address;
}

std::uint8_t ReleaseProtection(TindrelLib& lib, BackendClass backend,
                               const std::optional<ProtectionEdit>& manual) {
    std::uint8_t protection = 0;
    std::uint16_t companion = 0xFFFF;
    if (manual && manual->checked) {
        // An unreadable edit gives 0; only the low byte is kept, so 0x1A3 becomes 0xA3.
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
