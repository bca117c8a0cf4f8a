#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the dialog framework itself.
enum class DialogMessage {
    // %s: what went wrong, as the exception said it.
    HandlerFailed,
    Count
};

inline constexpr MessageTable<DialogMessage, 1> kDialogMessages{{
    {DialogMessage::HandlerFailed,
     "This action stopped on an unexpected error: %s. The program goes on.", "", Icon::Error},
}};
static_assert(HasEveryRowInOrder(kDialogMessages));

constexpr const auto& MessageRows(DialogMessage) {
    return kDialogMessages;
}

} // namespace tindrel
