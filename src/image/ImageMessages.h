/*
 * Declares the burn image's single message and its table; MessageRows, overloaded on ImageMessage,
 * returns that table for a message lookup.
 */
#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the burn image.
enum class ImageMessage { MemoryAllocateFail, Count };

inline constexpr MessageTable<ImageMessage, 1> kImageMessages{{
    {ImageMessage::MemoryAllocateFail, "Memory allocate fail!", "", Icon::Warning},
}};
// Compile-time check of the table against the ImageMessage list.
static_assert(HasEveryRowInOrder(kImageMessages));

constexpr const auto& MessageRows(ImageMessage) {
    return kImageMessages;
}

} // namespace tindrel
