#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the records store and its serial number pools.
enum class RecordsMessage {
    // %s: the store (its password hidden), then what the database said.
    StoreUnreachable,
    // %s: the store's message, the pool.
    SerialModeRefused,
    // %s: the store, the pool.
    PoolUnknown,
    // %s: the pool, its last number's text.
    PoolExhausted,
    // %s: the number.
    SerialNotWritten,
    // %s: the store, the spool folder.
    PassSpooled,
    // %s: the store, what the database said.
    StoreRefused,
    Count
};

inline constexpr MessageTable<RecordsMessage, 7> kRecordsMessages{{
    {RecordsMessage::StoreUnreachable, "The records store %s cannot be reached: %s", "",
     Icon::Error},
    {RecordsMessage::SerialModeRefused,
     "%s\nSerial numbers come from the pool \"%s\", so the burn does not start; nothing was "
     "written to the camera.",
     "", Icon::Error},
    {RecordsMessage::PoolUnknown,
     "The records store %s has no serial number pool \"%s\". The burn does not start; nothing "
     "was written to the camera.",
     "", Icon::Error},
    {RecordsMessage::PoolExhausted,
     "The serial number pool \"%s\" is used up: its last number, %s, is given. The burn stops "
     "before anything is written to the camera; ask the line leader for a new pool.",
     "", Icon::Error},
    {RecordsMessage::SerialNotWritten,
     "The serial number %s could not be written into the parameter block: the number is spent, "
     "the burn stops.",
     "", Icon::Error},
    {RecordsMessage::PassSpooled,
     "The records store %s cannot be reached: the passes of this run are kept in %s and written "
     "to the store once it can be reached again. The burn goes on.",
     "", Icon::Warning},
    {RecordsMessage::StoreRefused, "The records store %s refused the work: %s", "", Icon::Error},
}};
static_assert(HasEveryRowInOrder(kRecordsMessages));

constexpr const auto& MessageRows(RecordsMessage) {
    return kRecordsMessages;
}

} // namespace tindrel
