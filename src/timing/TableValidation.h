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

// The ASIC settings editor's rule for its four sequence tables: an empty text, or one whose only
// bytes are the terminator (as the file writer stores an empty table and the reader gives it
// back), is the empty table; any other text is validated as above.
enum class SequenceTableText { Empty, Valid, Refused };
SequenceTableText ValidateSequenceTable(std::string_view text, TableKind kind,
                                        std::span<std::uint8_t> destination, MessageSink& sink);

} // namespace tindrel
