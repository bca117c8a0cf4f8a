#pragma once

#include "device/TindrelLib.h"

#include <string_view>

namespace tindrel {

enum class BackendClass { CompactAe, CompactVideo, Fixed694, Fixed583, Fixed471, Fixed2048 };

// Storage kind reported by ProbeMem.
enum class MemoryKind : std::uint8_t { None = 0, SerialFlash = 1, Eeprom = 2 };

// The 8-byte ROM version: bytes 0..4 the tag text, byte 5 the firmware generation, bytes 6 and 7
// further version bytes, all compared as signed 8-bit values.
struct RomVersion {
    RomVersionBytes bytes{};

    std::int8_t generation() const { return static_cast<std::int8_t>(bytes[5]); }
    std::int8_t signedByte(std::size_t index) const {
        return static_cast<std::int8_t>(bytes.at(index));
    }
};

// Case-insensitive comparison of the first tag.size() characters (four for a backend tag, two for
// a family test such as the "74" series).
bool IsTag(const RomVersion& version, std::string_view tag);
BackendClass ClassifyBackend(const RomVersion& version);
bool IsCompactBackend(const RomVersion& version);
bool IsTimingBackend(const RomVersion& version);
bool IsCompactBackend(BackendClass backend);
bool IsTimingBackend(BackendClass backend);

std::string_view BackendName(BackendClass backend);
std::string_view MemoryKindName(MemoryKind kind);

} // namespace tindrel
