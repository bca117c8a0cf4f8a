/*
 * Lists the messages a burn run can show and gives each one a row in a table of text, caption and
 * icon. The enum's order must match the table's row order, and the static_assert checks this at
 * compile time. MessageRows lets generic message code find this table from a RunMessage value.
 */
#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of a burn run: GO's refusals, the failures of the steps and of the CRC16 table.
enum class RunMessage {
    NoTask,
    TargetNotAssigned,
    BackupFailed,
    ChipEraseFailed,
    BlankCheckFailed,
    ProgramFailed,
    VerifyFailed,
    Crc16WriteFailed,
    Crc16ReadFailed,
    Crc16Compare,
    // %s: what went wrong, as the exception said it.
    RunStopped,
    RomCodeIncomplete,
    // Count is not a message: it equals the number of rows, 12, which is the table's size.
    Count
};

// Rows with an empty caption leave the caption to the code that shows them.
inline constexpr MessageTable<RunMessage, 12> kRunMessages{{
    {RunMessage::NoTask, "There is NO Task to Do", "No Task", Icon::Question},
    {RunMessage::TargetNotAssigned, "Target File is NOT Assigned", "Error Occur", Icon::Error},
    {RunMessage::BackupFailed, "BackupData Failed!", "", Icon::Warning},
    {RunMessage::ChipEraseFailed, "Chip Erase Failed!", "", Icon::Warning},
    {RunMessage::BlankCheckFailed, "Chip erase fail!", "", Icon::Warning},
    {RunMessage::ProgramFailed, "Chip program fail!", "", Icon::Warning},
    {RunMessage::VerifyFailed, "Chip program verify fail!", "", Icon::Warning},
    {RunMessage::Crc16WriteFailed, "Request to Driver ( Write CRC16 data ) Failed!", "",
     Icon::Warning},
    {RunMessage::Crc16ReadFailed, "Request to Driver ( Read CRC16 data ) Failed!", "",
     Icon::Warning},
    {RunMessage::Crc16Compare, "CRC16 Data Compare Fail!", "", Icon::Warning},
    {RunMessage::RunStopped,
     "The burn stopped on an unexpected error: %s. The camera may be incomplete; burn it again.",
     "", Icon::Error},
    {RunMessage::RomCodeIncomplete,
     "The camera's ROM code is incomplete: its first 16 bytes are blank, as a burn that stopped "
     "before its verify leaves them. Choose a ROM code file, or burn the camera's recovery copy "
     "as an all-in-one \"File:\" source. Nothing was erased.",
     "", Icon::Error},
}};
static_assert(HasEveryRowInOrder(kRunMessages));

// This overload is chosen by the argument's type alone; the value passed is never read.
constexpr const auto& MessageRows(RunMessage) {
    return kRunMessages;
}

} // namespace tindrel
