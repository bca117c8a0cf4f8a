#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the flash and ROM service functions.
enum class ToolMessage {
    // %s: the erase button's name ("SF", "MXIC", "ST", "SST").
    EraseOk,
    EraseFail,
    // %x: the offset of the first byte that is not erased, then its value.
    EraseDataError,
    // %d: the sector number.
    SectorEraseOk,
    SectorEraseFailed,
    ResetFailed,
    Replug,
    FlashDumpOk,
    FlashDumpFailed,
    RomDumpRangeInvalid,
    RomCommunicationError,
    RomDumpOk,
    PathError,
    EepromMode,
    NoMemory,
    // %s: the flash model's name.
    SfType,
    // %s: the short field, field 1 and field 2 of the firmware version.
    FirmwareVersion,
    Count
};

inline constexpr MessageTable<ToolMessage, 17> kToolMessages{{
    {ToolMessage::EraseOk, "%s Erase OK!", "", Icon::Information},
    {ToolMessage::EraseFail, "%s Erase FAIL!", "", Icon::Warning},
    {ToolMessage::EraseDataError, "Error! Erase Data[%x]==%x", "", Icon::Warning},
    {ToolMessage::SectorEraseOk, "Sector %d Erase OK!", "", Icon::Information},
    {ToolMessage::SectorEraseFailed, "Sector %d Erase Failed!", "", Icon::Warning},
    {ToolMessage::ResetFailed, "Reset Device Failed", "", Icon::Warning},
    {ToolMessage::Replug, "Please un-plug and plug the USB cable!!! Thank you", "", Icon::Warning},
    {ToolMessage::FlashDumpOk, "Flash Dump OK!", "", Icon::Information},
    {ToolMessage::FlashDumpFailed, "Flash Dump Failed!", "", Icon::Warning},
    {ToolMessage::RomDumpRangeInvalid, "ROM Dump range invalid!", "", Icon::Warning},
    {ToolMessage::RomCommunicationError, "ROM communication error!", "", Icon::Warning},
    {ToolMessage::RomDumpOk, "Rom Dump OK!", "", Icon::Information},
    {ToolMessage::PathError, "Path Error!", "", Icon::Warning},
    {ToolMessage::EepromMode, "EEPROM mode!", "", Icon::Warning},
    {ToolMessage::NoMemory, "no memory!", "", Icon::Warning},
    {ToolMessage::SfType, "%s", "SF Type", Icon::Information},
    {ToolMessage::FirmwareVersion, "%s\n%s\n%s", "Get F/W Version", Icon::Information},
}};
static_assert(HasEveryRowInOrder(kToolMessages));

constexpr const auto& MessageRows(ToolMessage) {
    return kToolMessages;
}

} // namespace tindrel
