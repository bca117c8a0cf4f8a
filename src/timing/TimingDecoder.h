#pragma once

#include "common/MessageSink.h"
#include "timing/TimingTableDocument.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tindrel {

// Text stream: the bytes of a timing table text (TextToBytes), tables ended by terminators.
// Directory form: a table count, the big-endian addresses of the tables and of their end, then
// the tables back to back without terminators.
enum class StreamForm { Text, Directory };
// The burn engine refuses a stream without backend info or for another backend; the editor
// reads it and clears the ASIC settings.
enum class DecodeMode { Editor, BurnEngine };

// Fills the document from a compiled stream. A stream that is not a timing table is reported
// and leaves the document untouched. Every table copy is bounded by its capacity and by the
// stream. asicStartBytes, when given, is the length of the ASIC start entries at the head of
// table 1 (a text's "# start of sequence" line says where they end); otherwise they end early at
// an entry whose first byte is above 0x1F or at the terminator.
bool DecodeTimingTable(std::span<const std::uint8_t> stream, StreamForm form, DecodeMode mode,
                       TimingTableDocument& document, MessageSink& sink,
                       std::optional<std::size_t> asicStartBytes = std::nullopt);

// Text stream: the length of table 0 through its terminator, as the decoder reads it (its configs
// end at the terminator that stands where a config would begin); 0 when the stream is no timing
// table.
std::size_t TextTable0Length(std::span<const std::uint8_t> stream);

// The storage address the directory form's addresses count from, per backend.
std::uint16_t DirectoryBase(TimingBackend backend);

} // namespace tindrel
