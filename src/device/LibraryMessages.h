#pragma once

#include "common/Message.h"

namespace tindrel {

// Why a device library the user named cannot be used; shown before anything else happens.
enum class LibraryMessage { NotLoaded, FunctionMissing, Count };

inline constexpr MessageTable<LibraryMessage, 2> kLibraryMessages{{
    {LibraryMessage::NotLoaded, "Cannot load the device library %s: %s", "", Icon::Error},
    {LibraryMessage::FunctionMissing, "The device library %s does not export %s.", "", Icon::Error},
}};
static_assert(HasEveryRowInOrder(kLibraryMessages));

constexpr const auto& MessageRows(LibraryMessage) {
    return kLibraryMessages;
}

} // namespace tindrel
