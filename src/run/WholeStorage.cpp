/*
 * Reads everything a burn may overwrite from the device and tests storage for the erased state.
 */
#include "run/WholeStorage.h"

#include "device/DeviceMessages.h"

#include <algorithm>

namespace tindrel {

Result<std::vector<std::uint8_t>> ReadWholeStorage(TindrelLib& lib, MemoryKind kind) {
    if (kind == MemoryKind::SerialFlash) {
        std::vector<std::uint8_t> flash(kBurnedFlashSize);
        if (lib.ReqToDriver(request::ReadSerialFlash, 0, flash))
            return flash;
    } else if (kind == MemoryKind::Eeprom) {
        // The first size the library accepts wins, so the largest readable size is returned.
        for (const std::size_t size : kEepromReadSizes) {
            std::vector<std::uint8_t> eeprom(size);
            if (lib.ReqToDriver(request::ReadEeprom, 0, eeprom))
                return eeprom;
        }
    }
    // Reached when every read failed or the kind is neither serial flash nor EEPROM.
    return Fail(MessageOf(DeviceMessage::RequestFailed));
}

bool IsErased(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; });
}

} // namespace tindrel
