#pragma once

#include "common/MessageSink.h"
#include "device/Backend.h"
#include "device/TindrelLib.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tindrel {

// Where the firmware version strings lie in the storage for one kind of ROM version.
struct FirmwareVersionAddresses {
    std::uint16_t field1;
    std::uint16_t field2;
    std::uint16_t shortField;
    std::size_t shortLength;
    // Compact backends keep the strings only on serial flash; the storage is probed first.
    bool needsSerialFlash;
};

FirmwareVersionAddresses FirmwareVersionAddressesFor(const RomVersion& version);

// Get F/W Version: opens the device, reads the three fields and closes. Gives the message the
// window shows in a box captioned "Get F/W Version" (short field, field 1 and field 2 on three
// lines), or nothing after a failure that has been reported.
std::optional<Message> ReadFirmwareVersion(TindrelLib& lib, MessageSink& sink);

} // namespace tindrel
