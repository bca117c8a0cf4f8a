#pragma once

#include "device/TindrelLib.h"

#include <cstdint>

namespace tindrel {

// Lifts the EEPROM write protection for its lifetime: SetWriteProtect(false) with the word 0xFFFF
// and the byte 0, and SetWriteProtect(true) with what the lift handed back, on every way out.
class WriteProtectionLift {
public:
    explicit WriteProtectionLift(TindrelLib& lib) : lib_(lib) {
        lib_.SetWriteProtect(false, status_, protection_);
    }
    ~WriteProtectionLift() { lib_.SetWriteProtect(true, status_, protection_); }
    WriteProtectionLift(const WriteProtectionLift&) = delete;
    WriteProtectionLift& operator=(const WriteProtectionLift&) = delete;

private:
    TindrelLib& lib_;
    std::uint16_t status_ = 0xFFFF;
    std::uint8_t protection_ = 0;
};

} // namespace tindrel
