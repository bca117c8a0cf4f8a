#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the records a run keeps: the recovery copy saved before the erase, its state, and
// the run log.
enum class RecoveryMessage {
    // %s: the copy's path.
    CopyNotWritten,
    CopyKept,
    // %s: the failed run's time, the camera's serial number, then the copy's path.
    OfferCopy,
    // %s: the log's path.
    LogNotWritten,
    // %s: the copy's path, as below.
    CopyNotMarkedFailed,
    CopyNotMarkedDone,
    Count
};

inline constexpr MessageTable<RecoveryMessage, 6> kRecoveryMessages{{
    {RecoveryMessage::CopyNotWritten,
     "The camera's data could not be saved to %s before the erase: the run stops, nothing was "
     "erased.",
     "", Icon::Error},
    {RecoveryMessage::CopyKept,
     "The camera's data from before the erase are kept in %s. The next GO on this camera offers "
     "them back; the file can also be burned as an all-in-one \"File:\" source.",
     "", Icon::Warning},
    {RecoveryMessage::OfferCopy,
     "Data this camera should keep read blank. The run of %s stopped after writing to a camera "
     "with serial number \"%s\"; that camera's data was saved to %s. Keep that camera's data from "
     "the copy?",
     "", Icon::Question},
    {RecoveryMessage::LogNotWritten,
     "The run log %s could not be written: this run is not recorded, the burn goes on.", "",
     Icon::Warning},
    {RecoveryMessage::CopyNotMarkedFailed,
     "The recovery copy %s could not be marked failed: it is kept, and a blank camera is offered "
     "it once this run has ended.",
     "", Icon::Warning},
    {RecoveryMessage::CopyNotMarkedDone,
     "The recovery copy %s could not be marked done: delete it by hand, so that no blank camera is "
     "offered this camera's data.",
     "", Icon::Warning},
}};
static_assert(HasEveryRowInOrder(kRecoveryMessages));

constexpr const auto& MessageRows(RecoveryMessage) {
    return kRecoveryMessages;
}

} // namespace tindrel
