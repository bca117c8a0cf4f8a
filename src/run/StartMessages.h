#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of what Loop Test and EZ GO do before they start a run: the EEPROM size probe, the
// loop count and the all-in-one file of the "SF Data" folder.
enum class StartMessage {
    // %d: the EEPROM's size in bytes.
    EepromSize,
    EepromSizeUnknown,
    // %x: the address, the byte it held before the probe and the probe's marker.
    EepromByteNotPutBack,
    LoopCountError,
    NoSourceFile,
    InvalidSourceFile,
    Count
};

inline constexpr MessageTable<StartMessage, 6> kStartMessages{{
    {StartMessage::EepromSize, "EEPROMSize = %d", "", Icon::Information},
    {StartMessage::EepromSizeUnknown, "EEPROMSize < 64 or EEPROMSize > 1024 !!", "", Icon::Warning},
    {StartMessage::EepromByteNotPutBack,
     "The EEPROM size probe could not put back the byte at 0x%x: it held 0x%x before the probe "
     "and may now hold 0x%x.",
     "", Icon::Warning},
    {StartMessage::LoopCountError, "Loop Count Error!", "", Icon::Warning},
    {StartMessage::NoSourceFile, "No found *.SRC File!", "", Icon::Warning},
    {StartMessage::InvalidSourceFile, "Invalid Source file!", "", Icon::Warning},
}};
static_assert(HasEveryRowInOrder(kStartMessages));

constexpr const auto& MessageRows(StartMessage) {
    return kStartMessages;
}

} // namespace tindrel
