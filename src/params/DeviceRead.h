#pragma once

#include "common/MessageSink.h"
#include "common/Result.h"
#include "device/Backend.h"
#include "device/DeviceConnection.h"
#include "params/ParameterLayout.h"
#include "params/ParameterState.h"

#include <cstdint>
#include <span>

namespace tindrel {

// Reads a compact block from the device: request 13 on EEPROM, 7 on serial flash, nothing on any
// other storage kind. Sets ParameterLength (and EepromCapacity on EEPROM) once everything is
// read. No probe, no write protection handling, nothing shown. A failed request fails with
// "Request to Driver Failed!"; a block that is not valid (an EEPROM block without its family
// marker, lengths that would take a read past the block, an application parameters record of
// length 0) with "Parameter is invalid! Please burn parameter file!".
Result<void> ReadCompactParameters(TindrelLib& lib, ParameterLayout layout, MemoryKind storage,
                                   std::span<std::uint8_t> block, ParameterState& state);

// Reads a fixed block from the serial flash at the addresses of the backend's storage layout;
// fails as ReadCompactParameters does.
Result<void> ReadFixedParameters(TindrelLib& lib, const RomVersion& version,
                                 std::span<std::uint8_t> block);

// Fills the block from the device inside an open connection: hands a flash type of 3 or 8 to
// SetFlashType, probes the storage of the compact backends ("ProbeMem Failed!"), lifts the
// EEPROM write protection for the reads and restores it on every way out. A failed read shows
// its message, closes the connection and gives false, the block holding what was read so far.
// Success sets ParametersLoaded.
bool ReadParametersFromDevice(DeviceConnection& connection, int flashType,
                              std::span<std::uint8_t> block, ParameterState& state,
                              MessageSink& sink);

} // namespace tindrel
