#pragma once

#include "common/MessageSink.h"
#include "device/Backend.h"
#include "image/BurnImage.h"
#include "params/ParameterState.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tindrel {

// Copies the parameter block into the all-in-one image at its device places and gives the bytes
// of the image that a saved file holds:
// - fixed layouts: the block's bytes at their serial-flash addresses; the whole image;
// - compact on EEPROM: the base part, then the sensor table, 0xFF up to EepromCapacity; the first
//   EepromCapacity bytes ("Parameters and Sensortable size is bigger than EEPROM size! Please
//   check again!" when the two do not fit, and the save goes on);
// - compact on serial flash: the base part, then the sensor table, 0xFF up to 0x0FFF ("Parameters
//   and Sensortable size are greater than 0x1000! Please check again!" when they do not fit), the
//   application parameters record at 0x5100 with 0xFF up to 0x54FF, the driver parameters at
//   0x5500 and for CompactVideo the video control data at 0x1000; the whole image.
// A sensor table that does not fit is cut at the end of its area, so nothing else in the image is
// overwritten. Nothing when ParameterLength or the records behind it leave the block, or the
// storage kind keeps no parameters.
std::optional<std::span<const std::uint8_t>>
PlaceParametersInAio(BurnImage& image, const ParameterState& state, const RomVersion& version,
                     MemoryKind storage, MessageSink& sink);

} // namespace tindrel
