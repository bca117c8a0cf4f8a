#pragma once

#include "common/MessageSink.h"
#include "device/TindrelLib.h"

#include <string_view>

namespace tindrel {

// Sector Erase: the sector number edit is read as hexadecimal (digits up to the first invalid
// character), the protection is lifted from the byte on the device and the library erases the
// sector; the messages name the number in decimal. Gives true when the sector was erased.
bool EraseSector(TindrelLib& lib, MessageSink& sink, std::string_view sectorText);

} // namespace tindrel
