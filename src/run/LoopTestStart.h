#pragma once

#include "common/MessageSink.h"
#include "device/TindrelLib.h"
#include "image/BurnImage.h"
#include "params/ParameterState.h"
#include "run/BurnOptions.h"

#include <optional>
#include <string_view>

namespace tindrel {

// The loop count of the edit's text: the number DecCStringToDec reads, whatever its success flag
// says ("3x" counts 3); a number beyond int's range is int's largest, which no run accepts.
int LoopCountOf(std::string_view text);

// Loop Test's look at the storage before its run, through a connection of its own. On a compact
// camera with an EEPROM whose parameters stay on the device, the first four bytes of the EEPROM
// go to the start of the parameter block; without the family marker in bytes 1 to 3 the run
// burns the whole EEPROM as one image (WholeEepromImage) of the probed size (EepromCapacity).
// False when the run must not start: the failure has been shown and WholeEepromImage is false.
bool PrepareLoopTestStorage(TindrelLib& lib, MessageSink& sink, BurnImage& image,
                            ParameterState& parameters, bool parametersFromDevice);

} // namespace tindrel
