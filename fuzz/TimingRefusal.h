#pragma once

#include "support/RecordingSink.h"
#include "timing/TimingMessages.h"

#include <algorithm>

namespace tindrel::fuzz {

// The reader said the bytes are no timing table: it must not have touched the document. (A
// burn-engine read of a table for no or another backend clears the document instead.)
inline bool Refused(const test::RecordingSink& sink) {
    const auto refusal = MessageOf(TimingMessage::NotTimingTable).text;
    return std::find(sink.messages.begin(), sink.messages.end(), refusal) != sink.messages.end();
}

} // namespace tindrel::fuzz
