#pragma once

#include "device/Backend.h"
#include "device/sim/FlashChips.h"
#include "device/sim/Timing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

enum class FaultKind {
    RomVersion,
    Probe,
    Erase,
    Bypass,
    Close,
    ReadAt,
    WriteAt,
    StuckAt,
    FlipAt,
    FailNth,
    DisconnectAt,
    ThrowNth,
};

// A failure built into a virtual camera. RomVersion, Probe, Bypass and Close fail GetRomVersion,
// ProbeMem, GetBypassLength and UnInitialize_DriverInterface; Erase fails both erase calls and
// keeps a chip erase on the flash port from taking effect. ReadAt and WriteAt fail every request
// whose range covers the address; StuckAt keeps the flash byte there from being programmed;
// FlipAt hands out the byte there with its lowest bit flipped on every read that covers it (the
// stored byte stays as it is). FailNth fails the library call of that number only, DisconnectAt
// that call and every later one (see SimulatedCamera for the counting); ThrowNth throws SimError
// from that call, as a library that fails in a way the interface does not foresee.
struct Fault {
    FaultKind kind = FaultKind::RomVersion;
    // The address of ReadAt, WriteAt, StuckAt and FlipAt; the call number of FailNth,
    // DisconnectAt and ThrowNth; unused by the others.
    std::uint32_t at = 0;

    bool operator==(const Fault&) const = default;
};

constexpr std::size_t kFlashSize = 0x10000;
constexpr std::size_t kRomSize = 0x10000;

// Everything that makes one virtual camera what it is, apart from its storage contents.
struct CameraProfile {
    RomVersionBytes romVersion{'6', '9', '4', 'R', '0', 0x01, 0x20, 0x05};
    // What ProbeMem reports; a value outside MemoryKind's names stands for a storage kind the
    // program does not know.
    MemoryKind memory = MemoryKind::SerialFlash;
    std::size_t eepromSize = 256;
    std::string flashChip{kDefaultFlashChip};
    // The flash status register; unset means the part's own power-up value.
    std::optional<std::uint8_t> flashStatus;
    std::uint32_t bypassLength = 0;
    bool newSensorTable = false;
    int openResult = 2;
    int resetResult = 2;
    SimTiming timing = SimTiming::Instant;
    std::vector<Fault> faults;

    bool operator==(const CameraProfile&) const = default;

    bool hasFault(FaultKind kind) const;
    // True when a fault of this kind sits at an address in [address, address + length).
    bool hasFaultIn(FaultKind kind, std::uint32_t address, std::size_t length) const;
};

// Applies one setting, as a profile line "key = value" or a tindrel-sim option gives it; throws
// SimError naming the label (the key when none is given) and the accepted values. Keys:
// rom-version, memory, eeprom-size, flash-chip, flash-status, bypass-length, new-sensor-table,
// open-result, reset-result, timing, fail (repeatable).
void ApplyProfileSetting(CameraProfile& profile, std::string_view key, std::string_view value,
                         std::string_view label = {});

// The text of a profile file: "key = value" lines, blank lines and "#" comments. rom-version is
// required; every other key has the default of CameraProfile.
CameraProfile ParseProfile(std::string_view text);
std::string FormatProfile(const CameraProfile& profile);

// "694R0,01,20,05": the five characters of bytes 0..4, then bytes 5, 6 and 7 in hexadecimal.
RomVersionBytes ParseRomVersionText(std::string_view text);
std::string RomVersionText(const RomVersionBytes& version);

} // namespace tindrel
