#pragma once

#include "device/Backend.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace tindrel {

// One row condition on the ROM version: the tag (without letter case), a range of the firmware
// generation (byte 5, signed) and, where given, the backend class the version must have.
struct VersionMatch {
    std::string_view tag;
    std::int8_t minGeneration = std::numeric_limits<std::int8_t>::min();
    std::int8_t maxGeneration = std::numeric_limits<std::int8_t>::max();
    std::optional<BackendClass> backend = std::nullopt;
};

bool Matches(const VersionMatch& match, const RomVersion& version);

} // namespace tindrel
