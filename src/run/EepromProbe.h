#pragma once

#include "common/MessageSink.h"
#include "device/TindrelLib.h"

#include <array>
#include <optional>

namespace tindrel {

// The EEPROM sizes the probe tries, largest first.
inline constexpr std::array<int, 5> kProbedEepromSizes{1024, 512, 256, 128, 64};

// The probe's marker byte.
inline constexpr std::uint8_t kEepromProbeByte = 0x78;

// ProbeEepromSize: finds the EEPROM's size inside an open connection whose write protection is
// lifted. For each size S it writes the marker byte at the last address of S bytes (S - 1),
// reads it back and puts back the byte that was there, whatever the read-back did; the first size
// whose byte reads back as the marker is the size ("EEPROMSize = S" is shown). An address past
// the end of a smaller EEPROM keeps nothing and reads 0xFF. A failed request shows "Request to
// Driver Failed!", a byte that cannot be put back "The EEPROM size probe could not put back the
// byte at ..."; no size matched shows "EEPROMSize < 64 or EEPROMSize > 1024 !!". Nothing on
// failure.
std::optional<int> ProbeEepromSize(TindrelLib& lib, MessageSink& sink);

} // namespace tindrel
