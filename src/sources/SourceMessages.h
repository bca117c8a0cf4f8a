#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the source files read for a burn.
enum class SourceMessage { IncorrectSourceFile, IncorrectSourceFileCode, Count };

inline constexpr MessageTable<SourceMessage, 2> kSourceMessages{{
    {SourceMessage::IncorrectSourceFile, "Incorrect Source File", "", Icon::Error},
    {SourceMessage::IncorrectSourceFileCode, "Incorrect Source File (Code).", "", Icon::Error},
}};
static_assert(HasEveryRowInOrder(kSourceMessages));

constexpr const auto& MessageRows(SourceMessage) {
    return kSourceMessages;
}

} // namespace tindrel
