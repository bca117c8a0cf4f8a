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
    Count
};

inline constexpr MessageTable<RunMessage, 11> kRunMessages{{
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
}};
static_assert(HasEveryRowInOrder(kRunMessages));

constexpr const auto& MessageRows(RunMessage) {
    return kRunMessages;
}

} // namespace tindrel
