#pragma once

#include "common/MessageSink.h"
#include "device/TindrelLib.h"
#include "tools/FlashModels.h"
#include "tools/Protection.h"

#include <optional>
#include <string>

namespace tindrel {

// What a chip erase shows while it works: the caption of the pressed button and the "WP:0x" edit.
class EraseDisplay {
public:
    virtual ~EraseDisplay() = default;
    virtual void showCaption(const std::string& caption) = 0;
    virtual void showProtectionText(const std::string& text) = 0;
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

// The idle caption of a fixed erase button ("MXIC", "ST", "SST").
std::string FixedEraseCaption(FixedEraseButton button);

bool EraseWithFixedCommand(TindrelLib& lib, MessageSink& sink, FixedEraseButton button,
                           const ChipEraseOptions& options, EraseDisplay& display);

} // namespace tindrel
