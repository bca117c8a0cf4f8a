#pragma once

#include "device/Backend.h"
#include "device/TindrelLib.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tindrel {

// The storage address of the byte handed to SetWriteProtect, by backend.
std::uint16_t ProtectionByteAddress(BackendClass backend);

// The "WP:0x" check box and its edit, as the chip erases offer them.
struct ProtectionEdit {
    bool checked = false;
    std::string text;
};

// Chooses the protection byte (from the edit when it is offered and checked, else from the
// storage at ProtectionByteAddress; that read is not checked) and lifts the write protection with
// it. Returns the byte used.
std::uint8_t ReleaseProtection(TindrelLib& lib, BackendClass backend,
                               const std::optional<ProtectionEdit>& manual);

} // namespace tindrel
