#include "tools/SectorErase.h"

#include "common/TextNumber.h"
#include "device/DeviceConnection.h"
#include "tools/Protection.h"

#include <string>

namespace tindrel {

bool EraseSector(TindrelLib& lib, MessageSink& sink, std::string_view sectorText) {
    const std::uint32_t number = HexCStringToDec(sectorText).value;
    const std::string decimal = std::to_string(static_cast<std::int32_t>(number));
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    if (connection.open() != OpenStatus::Open)
        return false;
    ReleaseProtection(lib, connection.backend(), std::nullopt);
    const bool erased = lib.SectorEraseSF(static_cast<int>(number & 0xFF));
    sink.message("Sector " + decimal + (erased ? " Erase OK!" : " Erase Failed!"));
    return erased;
}

} // namespace tindrel
