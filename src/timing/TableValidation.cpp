/*
 * Turns a sub-editor's table text into bytes and checks them before they replace a table: comments
 * are blanked in a copy, tokens are converted, and the bytes are checked for the lone-terminator
 * case, length, and item grammar. The sequence-table variant first maps empty or terminator-only
 * texts to the empty table.
 */
#include "timing/TableValidation.h"

#include "timing/CommandTable.h"
#include "timing/TimingMessages.h"
#include "timing/TimingText.h"

#include <algorithm>
#include <array>
#include <string>

namespace tindrel {
namespace {

// The name each kind's messages give it, in TableKind order.
constexpr std::array<std::string_view, kTableKindCount> kKindNames{
    "Sensor Power Control", "Power Down Sequence", "Common Head",
    "Common Tail",          "Initial Table",       "IQ Table",
    "Frame Rate Table",
};

} // namespace

bool ValidateCommandTable(std::string_view text, TableKind kind, std::size_t capacity,
                          std::span<std::uint8_t> destination, MessageSink& sink) {
    // Indexed by the kind's enumerator value. at() throws for a kind outside the table instead of
    // reading past it.
    const std::string_view name = kKindNames.at(static_cast<std::size_t>(kind));
    // BlankComments edits in place, so it works on a copy and the caller's text is never changed.
    std::string copy(text);
    if (!BlankComments(copy, kTableEditComments, sink))
        return false;
    const TextBytes converted = TokensToBytes(copy);
    const auto bytes = std::span(converted.bytes).first(converted.count);
    // A table that is the terminator alone is refused here as a format error. Only
    // ValidateSequenceTable accepts it, as the empty table.
    if (bytes.size() == kTerminatorLength && IsTerminatorAt(bytes, 0)) {
        sink.message(MessageOf(TimingMessage::TableFormatError, {name}));
        return false;
    }
    // Both limits apply, so a destination smaller than the kind's capacity still cannot be
    // overrun.
    if (bytes.size() > capacity || bytes.size() > destination.size()) {
        sink.message(MessageOf(TimingMessage::TableLengthError, {name}));
        return false;
    }
    const CommandTableWalk walk = WalkCommandTable(bytes);
    // The walk must end with the terminator at exactly the last byte. Bytes after the terminator,
    // or a text that never terminates, are both refused.
    if (walk.result != CommandTableWalk::Result::Terminated || walk.end != bytes.size()) {
        sink.message(MessageOf(TimingMessage::TableFormatError, {name}));
        return false;
    }
    // Copying happens only after every check passes, so a refused text leaves destination
    // untouched.
    std::ranges::copy(bytes, destination.begin());
    return true;
}

SequenceTableText ValidateSequenceTable(std::string_view text, TableKind kind,
                                        std::span<std::uint8_t> destination, MessageSink& sink) {
    // An empty text returns Empty before any parsing, so no message is possible and destination is
    // not touched.
    if (text.empty())
        return SequenceTableText::Empty;
    std::string copy(text);
    if (!BlankComments(copy, kTableEditComments, sink))
        return SequenceTableText::Refused;
    const TextBytes converted = TokensToBytes(copy);
    // Converted without reporting. A text of the terminator alone, with comments allowed around
    // it, is the empty table and is not written to destination.
    if (converted.count == kTerminatorLength && IsTerminatorAt(converted.bytes, 0))
        return SequenceTableText::Empty;
    // The original text is passed, so comments are blanked and tokens converted again. The
    // capacity comes from the kind, not from the caller.
    return ValidateCommandTable(text, kind, TableCapacity(kind), destination, sink)
               ? SequenceTableText::Valid
               : SequenceTableText::Refused;
}

} // namespace tindrel
