#pragma once

#include "device/Backend.h"

#include <cstdint>
#include <span>
#include <string>

namespace tindrel {

// The serial number string (String 2) of a parameter block as text, UTF-8: the compact chain's
// third string, or the fixed block's slot at 0xC0. Empty when the block holds no valid string
// descriptor there. Characters below 0x20 and halves of a surrogate pair read '?'.
std::string SerialNumberText(std::span<const std::uint8_t> block, BackendClass backend);

} // namespace tindrel
