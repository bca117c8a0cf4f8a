#pragma once

#include "common/MessageSink.h"
#include "timing/TimingTableDocument.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tindrel {

// Text stream: the bytes of a timing table text (TextToBytes), tables ended by terminators.
// Directory form: a table count, the big-endian addresses of the tables and of their end, then
// the tables back to back without terminators.
enum class StreamForm { Text, Directory };
// The burn engine refuses a stream without backend info or for another backend; the editor
// reads it and clears the ASIC settings.
enum class DecodeMode { Editor, BurnEngine };

// Where the decoder took a command table's bytes from a text stream: [begin, end).
struct TableSpan {
    TableKind kind;
    std::size_t index;
    std::size_t begin;
    std::size_t end;
};

// What the text reader tells the decoder of a text stream, and learns from it.
struct TextStreamReading {
    // The length of the ASIC start entries at the head of table 1, when the text's
    // "# start of sequence" line says where they end; otherwise they end early at an entry whose
    // first byte is above 0x1F or at the terminator.
    std::optional<std::size_t> asicStartBytes;
    // Filled by the decoder: where each command table came from, in stream order.
    std::vector<TableSpan> tables;
};

// Fills the document from a compiled stream. A stream that is not a timing table is reported
// and leaves the document untouched. Every table copy is bounded by its capacity and by the
// stream.
bool DecodeTimingTable(std::span<const std::uint8_t> stream, StreamForm form, DecodeMode mode,
                       TimingTableDocument& document, MessageSink& sink,
                       TextStreamReading* reading = nullptr);

// Text stream: the length of table 0 through its terminator, as the decoder reads it (its configs
// end at the terminator that stands where a config would begin); 0 when the stream is no timing
// table.
std::size_t TextTable0Length(std::span<const std::uint8_t> stream);

// The storage address the directory form's addresses count from, per backend.
std::uint16_t DirectoryBase(TimingBackend backend);

} // namespace tindrel
