#pragma once

#include "common/MessageSink.h"
#include "device/TindrelLib.h"
#include "tools/FlashModels.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tindrel {

// Get SF Type: opens the library, identifies the flash and closes. Empty when the device could
// not be opened (the message has been shown). The window shows FlashModelText of the model in a
// box captioned "SF Type".
std::optional<FlashIdentity> IdentifyConnectedFlash(TindrelLib& lib, MessageSink& sink);

// BP0/BP1 Status: reads the flash status register. Empty when the device could not be opened.
std::optional<std::uint8_t> ReadBlockProtectStatus(TindrelLib& lib, MessageSink& sink);

// Both block-protect bits (2 and 3) of the status are set.
bool BlockProtectEnabled(std::uint8_t status);

} // namespace tindrel
