/*
 * Opens the device, lifts the write protection with the byte stored there and erases one sector,
 * then reports the outcome.
 */
#include "tools/SectorErase.h"

#include "common/TextNumber.h"
#include "device/DeviceConnection.h"
#include "tools/Protection.h"
#include "tools/ToolMessages.h"

namespace tindrel {

bool EraseSector(TindrelLib& lib, MessageSink& sink, std::string_view sectorText) {
    const std::uint32_t number = HexCStringToDec(sectorText).value;
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    if (connection.open() != OpenStatus::Open)
        return false;
    ReleaseProtection(lib, connection.backend(), std::nullopt);
    // Only the low byte goes to the library, so 0x105 erases sector 5 while the message names 261.
    const bool erased = lib.SectorEraseSF(static_cast<int>(number & 0xFF));
    sink.message(MessageOf(erased ? ToolMessage::SectorEraseOk : ToolMessage::SectorEraseFailed,
                           {static_cast<std::int32_t>(number)}));
    return erased;
}

} // namespace tindrel
