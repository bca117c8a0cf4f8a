#pragma once

#include "device/sim/SimulatedCamera.h"

#include <map>

namespace tindrel::fuzz {

// The erased storage and default ROM of a camera, made once per EEPROM size: making the ROM
// image byte by byte took most of each run of the targets that plug a camera.
inline const CameraImages& Blank(const CameraProfile& profile) {
    static std::map<std::size_t, CameraImages> made;
    auto found = made.find(profile.eepromSize);
    if (found == made.end())
        found = made.emplace(profile.eepromSize, BlankImages(profile)).first;
    return found->second;
}

} // namespace tindrel::fuzz
