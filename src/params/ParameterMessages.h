/*
 * Holds the texts and icons for parameter block and parameter file messages in one table. The
 * table is indexed by ParameterMessage. MessageRows ties the enum to this table, so generic
 * message lookups can find it.
 */
#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the parameter block, its file and its place in an all-in-one image.
enum class ParameterMessage {
    DeviceParameterInvalid,
    FileInvalid,
    InvalidFile,
    LargerThanEeprom,
    SavedToFile,
    EepromImageTooLarge,
    FlashImageTooLarge,
    Count
};

// The row count of 7 matches the enum's entries before Count. Rows must follow the enum's order,
// and the static_assert below enforces this at compile time.
inline constexpr MessageTable<ParameterMessage, 7> kParameterMessages{{
    {ParameterMessage::DeviceParameterInvalid, "Parameter is invalid! Please burn parameter file!",
     "", Icon::Warning},
    {ParameterMessage::FileInvalid, "Parameter file is invalid!", "", Icon::Warning},
    {ParameterMessage::InvalidFile, "Invalid Parameter File!", "", Icon::Warning},
    {ParameterMessage::LargerThanEeprom, "Parameters size is greater than EEPROM size!", "",
     Icon::Warning},
    {ParameterMessage::SavedToFile, "Save to file OK!", "", Icon::Information},
    {ParameterMessage::EepromImageTooLarge,
     "Parameters and Sensortable size is bigger than EEPROM size! Please check again!", "",
     Icon::Warning},
    {ParameterMessage::FlashImageTooLarge,
     "Parameters and Sensortable size are greater than 0x1000! Please check again!", "",
     Icon::Warning},
}};
static_assert(HasEveryRowInOrder(kParameterMessages));

// The argument exists only to pick this overload by type. Its value is ignored, so every
// ParameterMessage resolves to the same table.
constexpr const auto& MessageRows(ParameterMessage) {
    return kParameterMessages;
}

} // namespace tindrel
