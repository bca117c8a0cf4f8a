#pragma once

#include "common/MessageSink.h"
#include "device/TindrelLib.h"
#include "tools/FlashModels.h"
#include "tools/Protection.h"

#include <optional>
#include <string>

namespace tindrel {

// Where a chip erase stands; the window shows it on the pressed button.
enum class ErasePhase {
    Erasing,
    Verifying,
    // Over, whatever the outcome.
    Done,
};

// What a chip erase shows while it works: its phase and the protection byte it used.
class EraseDisplay {
public:
    virtual ~EraseDisplay() = default;
    virtual void showPhase(ErasePhase phase) = 0;
    virtual void showProtection(std::uint8_t protection) = 0;
};

// The window state a chip erase reads.
struct ChipEraseOptions {
    ProtectionEdit protection;
    bool autoReset = true;
};

struct EraseSfResult {
    bool erased = false;
    // The identification that chose the erase commands; empty when the device was not reached.
    std::optional<FlashIdentity> identity;
};

// Erase SF: lifts the protection, identifies the flash, erases it with the commands of its family,
// checks that it is blank, reports the outcome and resets the device when asked.
EraseSfResult EraseSerialFlash(TindrelLib& lib, MessageSink& sink, const ChipEraseOptions& options,
                               EraseDisplay& display);

// The erase buttons that send one fixed erase command without identifying the flash.
enum class FixedEraseButton { Mxic, St, Sst };

bool EraseWithFixedCommand(TindrelLib& lib, MessageSink& sink, FixedEraseButton button,
                           const ChipEraseOptions& options, EraseDisplay& display);

} // namespace tindrel
