/*
 * Each function opens its own DeviceConnection for a single query: one identifies the flash, the
 * other reads its status register by hand. BlockProtectEnabled interprets that status byte.
 */
#include "tools/FlashStatus.h"

#include "device/DeviceConnection.h"
#include "tools/IdentifyFlash.h"
#include "tools/SerialFlashPort.h"

namespace tindrel {

std::optional<FlashIdentity> IdentifyConnectedFlash(TindrelLib& lib, MessageSink& sink) {
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    if (connection.open(false) != OpenStatus::Open)
        return std::nullopt;
    return IdentifyFlash(lib);
}

std::optional<std::uint8_t> ReadBlockProtectStatus(TindrelLib& lib, MessageSink& sink) {
    DeviceConnection connection(lib, sink, InitFailureText::Capitalised);
    if (connection.open(false) != OpenStatus::Open)
        return std::nullopt;
    // The status is read by hand through the port: select, send the read-status command 0x05, then
    // receive with transfer mode 2.
    constexpr std::uint8_t kReadStatus = 0x05;
    constexpr std::uint8_t kStatusTransfer = 2;
    SerialFlashPort port(lib);
    port.setAccessMode(true);
    port.select();
    port.send(kReadStatus);
    const std::uint8_t status = port.receive(kStatusTransfer);
    // The chip select is not released before the access mode goes off.
    port.setAccessMode(false);
    return status;
}

bool BlockProtectEnabled(std::uint8_t status) {
    constexpr std::uint8_t kBlockProtectBits = 0x0C;
    // Both bits must be set. For example, 0x0C or 0x1C gives true, while 0x04 gives false.
    return (status & kBlockProtectBits) == kBlockProtectBits;
}

} // namespace tindrel
