#pragma once

#include "device/Backend.h"
#include "params/ParameterState.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tindrel {

// The serial number string (String 2) of a parameter block as text, UTF-8: the compact chain's
// third string, or the fixed block's slot at 0xC0. Empty when the block holds no valid string
// descriptor there. Characters below 0x20 and halves of a surrogate pair read '?'.
std::string SerialNumberText(std::span<const std::uint8_t> block, BackendClass backend);

// Writes the text as the block's serial number string: the compact chain's third string (the
// block's length moves by the change, in the parameters' ParameterLength), or the fixed block's
// slot at 0xC0. False, block unchanged, when the chain or the slot leaves the block.
bool WriteSerialNumber(std::span<std::uint8_t> block, BackendClass backend, std::string_view text,
                       ParameterState& parameters);

} // namespace tindrel
