#pragma once

#include "common/MessageSink.h"
#include "timing/TimingTableDocument.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace tindrel {

// Checks a command table text as a sub-editor saves it: comments removed, converted to bytes,
// within `capacity`, following the item grammar and ending with the terminator as its last
// bytes. On success the bytes are copied to the front of `destination` (the rest is left as it
// was); on refusal the kind's message is reported and `destination` is untouched.
bool ValidateCommandTable(std::string_view text, TableKind kind, std::size_t capacity,
                          std::span<std::uint8_t> destination, MessageSink& sink);

} // namespace tindrel
