/*
 * Holds the texts, captions and icons of the main window's own messages in one table with a row
 * per WindowMessage value, and lets a WindowMessage find that table through MessageRows.
 */
#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the main window's own functions: the target folder, the driver INF patcher and the
// close refused while a burn runs.
enum class WindowMessage {
    AioTargetExists,
    BadVidAndPid,
    BadVid,
    BadPid,
    InfNotFound,
    InfWriteFailed,
    InfModified,
    BurnRunning,
    // Count is not a message. It closes the list, and the table holds exactly the eight values
    // before it.
    Count
};

inline constexpr MessageTable<WindowMessage, 8> kWindowMessages{{
    {WindowMessage::AioTargetExists, "Target File for ALL Exist!!", "", Icon::Warning},
    {WindowMessage::BadVidAndPid, "invoid VID and PID.\nthey should like 1f3a and 62c0", "",
     Icon::Warning},
    {WindowMessage::BadVid, "invoid VID which is like 1f3a", "", Icon::Warning},
    {WindowMessage::BadPid, "invoid PID which is like 62c0", "", Icon::Warning},
    {WindowMessage::InfNotFound, "No found qr81734.inf", "", Icon::Warning},
    {WindowMessage::InfWriteFailed, "Modify inf failed! Can't write qr81734.inf.", "",
     Icon::Warning},
    {WindowMessage::InfModified, "Modify inf ok!\nPlease copy file to c:\\windows\\inf.", "",
     Icon::Information},
    {WindowMessage::BurnRunning,
     "A burn is running. Wait until RESULT shows how it ended, then close the program: closing "
     "now would leave the camera half burned.",
     "", Icon::Warning},
}};
// Compilation stops if HasEveryRowInOrder rejects the table, so a value added to the enum needs
// its row here too.
static_assert(HasEveryRowInOrder(kWindowMessages));

// The parameter is unnamed because only its type picks this overload, which returns the same table
// for every value.
constexpr const auto& MessageRows(WindowMessage) {
    return kWindowMessages;
}

} // namespace tindrel
