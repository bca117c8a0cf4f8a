#include "timing/TimingTextReader.h"

#include "timing/CommandTable.h"
#include "timing/TimingText.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tindrel {
namespace {

constexpr std::string_view kStartOfSequence = "# start of sequence";
constexpr std::string_view kEndOfSequence = "# end of sequence";
constexpr std::string_view kPowerDownTerminator = "0xff, 0xff, 0xff, 0xff";
// The text of a table the file ends before: the decoder finds it empty, as the terminator alone,
// and the writer writes an empty table so.
constexpr std::string_view kEmptyTableText = "0xff, 0xff, 0xff, 0xff,";

std::string tableTextOrEmpty(std::string_view text) {
    return std::string(text.empty() ? kEmptyTableText : text);
}

// Where the text of a table whose last token ends at `last` ends: the comma after that token is
// the text's ("0xff,"); any other character is not, as the writer puts a line break after each
// text and would add one more on every save.
std::size_t textEndAfter(std::string_view text, std::size_t last) {
    if (last + 1 < text.size() && text[last + 1] == ',')
        return last + 2;
    return std::min(text.size(), last + 1);
}

// Index of the last character of the tokens that give the first `count` bytes of a blanked text;
// its last index when it gives fewer.
std::size_t lastCharacterOfBytes(std::string_view blanked, std::size_t count) {
    TokenCursor cursor(blanked, 0);
    std::uint8_t byte = 0;
    std::size_t last = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (!cursor.next(byte, last))
            return blanked.empty() ? 0 : blanked.size() - 1;
    }
    return last;
}

std::size_t skipAllSeparators(std::string_view text, std::size_t position) {
    for (std::size_t next = SkipSeparators(text, position); next != position;
         next = SkipSeparators(text, position))
        position = next;
    return position;
}

// The position after a marker line and its line break.
std::size_t afterMarkerLine(std::string_view text, std::size_t marker) {
    const std::size_t lineEnd = text.find('\n', marker);
    return lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
}

// The text of a table taken from where the decoder took its bytes: each byte's token in the text
// is known, so a table's text holds exactly the tokens of its bytes, with the comments and line
// breaks between them.
class TableTexts {
public:
    TableTexts(std::string_view text, std::string_view blanked) : text_(text) {
        TokenCursor cursor(blanked, 0);
        std::uint8_t byte = 0;
        std::size_t first = 0;
        std::size_t last = 0;
        while (cursor.next(byte, first, last)) {
            first_.push_back(first);
            last_.push_back(last);
        }
    }

    // Where the token of byte `byte` begins; the text's end for a byte past its tokens.
    std::size_t tokenStart(std::size_t byte) const {
        return byte < first_.size() ? first_[byte] : text_.size();
    }
    // Where the text of a table whose bytes begin at `byte` begins: after the separators that
    // follow the byte before it.
    std::size_t tableStart(std::size_t byte) const {
        if (byte == 0)
            return 0;
        if (byte > last_.size())
            return text_.size();
        return std::min(tokenStart(byte), SkipSeparators(text_, last_[byte - 1] + 1));
    }
    // Where the text of a table with bytes [begin, end) ends, the comma after its last token
    // included; `from` when it has no byte of the text.
    std::size_t tableEnd(const TableSpan& span, std::size_t from) const {
        const std::size_t end = std::min(span.end, last_.size());
        return span.begin < end ? std::max(from, textEndAfter(text_, last_[end - 1])) : from;
    }
    // The text of a table from `from` to `to`, written so that it gives the table's bytes alone:
    // a table that begins inside a run of hex digit pairs gets the run's "0x", and one whose
    // terminator the text ends in gets the 0xff tokens the decoder read past the text's end.
    std::string text(const TableSpan& span, std::size_t from, std::size_t to) const {
        if (from >= to)
            return {};
        const bool insideRun = span.begin < first_.size() && first_[span.begin] == from &&
                               text_.substr(from, 2) != "0x";
        std::string result = (insideRun ? "0x" : "") + std::string(text_.substr(from, to - from));
        for (std::size_t k = std::max(span.begin, first_.size()); k < span.end; ++k)
            result += result.ends_with(',') ? " 0xff," : ", 0xff,";
        return result;
    }

private:
    std::string_view text_;
    std::vector<std::size_t> first_;
    std::vector<std::size_t> last_;
};

// The sensor power control text: after the "# start of sequence" line when table 1 has one,
// else after the ASIC start entries.
std::string powerControlText(const TableTexts& texts, std::string_view text, const TableSpan& span,
                             std::size_t table0Length, bool marked) {
    std::size_t start = texts.tableStart(span.begin);
    const std::size_t marker = FindMarker(text, kStartOfSequence, texts.tableStart(table0Length));
    if (marked && marker < texts.tokenStart(span.begin))
        start = std::min(afterMarkerLine(text, marker), texts.tokenStart(span.begin));
    else
        start = skipAllSeparators(text, start);
    return tableTextOrEmpty(texts.text(span, start, texts.tableEnd(span, start)));
}

// The power down sequence text: its tokens up to "# end of sequence" when that line follows
// them, then the terminator the file leaves out.
std::string powerDownText(const TableTexts& texts, std::string_view text, const TableSpan& span) {
    const std::size_t start = texts.tableStart(span.begin);
    std::size_t end = std::max(start, texts.tokenStart(span.end));
    const std::size_t marker = FindMarker(text, kEndOfSequence, texts.tableEnd(span, start));
    if (marker < end)
        end = marker;
    return texts.text(span, start, end) + std::string(kPowerDownTerminator);
}

// Takes every command table's text from where the decoder took its bytes; returns where the
// last one ends.
std::size_t recoverTableTexts(std::string_view text, std::string_view blanked,
                              const TextStreamReading& reading, std::size_t table0Length,
                              TimingTableDocument& document) {
    const TableTexts texts(text, blanked);
    std::size_t after = 0;
    for (const TableSpan& span : reading.tables) {
        std::string& target = document.table(span.kind, span.index).text;
        if (span.kind == TableKind::SensorPowerControl) {
            target = powerControlText(texts, text, span, table0Length,
                                      reading.asicStartBytes.has_value());
        } else if (span.kind == TableKind::PowerDownSequence) {
            target = powerDownText(texts, text, span);
        } else {
            const std::size_t start = texts.tableStart(span.begin);
            target = tableTextOrEmpty(texts.text(span, start, texts.tableEnd(span, start)));
        }
        after = std::max(after, texts.tableEnd(span, texts.tableStart(span.begin)));
    }
    return after;
}

// Whether every table text, read on its own, gives the bytes the decoder took for its table (the
// power down sequence's with the terminator its text adds). A comment that opens before a table
// and closes inside it breaks this: Save All would write a text that reads otherwise.
bool textsGiveTheirBytes(const TextStreamReading& reading, const TimingTableDocument& document) {
    DiscardingSink discard;
    for (const TableSpan& span : reading.tables) {
        const ConstCommandTableRef table = document.table(span.kind, span.index);
        const TextBytes own = TextToBytes(table.text, discard);
        const std::size_t length =
            span.end - span.begin +
            (span.kind == TableKind::PowerDownSequence ? kTerminatorLength : 0);
        if (!own.commentsOk || own.count != length || length > table.bytes.size() ||
            !std::equal(table.bytes.begin(),
                        table.bytes.begin() + static_cast<std::ptrdiff_t>(length),
                        own.bytes.begin()))
            return false;
    }
    return true;
}

// Bytes of the ASIC start entries ahead of table 1's "# start of sequence" line, when it has one.
std::optional<std::size_t> asicStartBytes(std::string_view text, std::string_view blanked,
                                          std::size_t table0Length) {
    const std::size_t table1 =
        SkipSeparators(text, lastCharacterOfBytes(blanked, table0Length) + 1);
    const std::size_t table1End = textEndAfter(text, FindTableEndBlanked(blanked, table1));
    const std::size_t marker = FindMarker(text, kStartOfSequence, table1);
    if (marker >= table1End)
        return std::nullopt;
    return TokensToBytes(blanked.substr(table1, marker - table1)).count;
}

// `toEdit`: the texts will be saved again, so a text whose tables' texts would not give their
// bytes back is refused.
bool readText(std::string_view text, DecodeMode mode, TimingTableDocument& document,
              MessageSink& sink, bool toEdit) {
    std::string blanked(text);
    const bool commentsOk = BlankComments(blanked, kFileComments, sink);
    // Past a broken comment nothing is blanked, so what the rest of the text gives depends on
    // what comes before it, which Save All writes anew: the editor would save other tables than
    // it showed.
    if (toEdit && !commentsOk)
        return false;
    // Past a broken comment the bytes no longer start where the texts do: no texts are taken.
    const bool editor = mode == DecodeMode::Editor && commentsOk;
    const TextBytes converted = TokensToBytes(blanked);
    const std::size_t table0Length = TextTable0Length(converted.bytes);
    TextStreamReading reading;
    if (editor && table0Length > 0)
        reading.asicStartBytes = asicStartBytes(text, blanked, table0Length);
    const std::optional<TimingTableDocument> before =
        toEdit ? std::optional(document) : std::nullopt;
    if (!DecodeTimingTable(converted.bytes, StreamForm::Text, mode, document, sink, &reading))
        return false;
    if (editor) {
        const std::size_t after = recoverTableTexts(text, blanked, reading, table0Length, document);
        if (toEdit && !textsGiveTheirBytes(reading, document)) {
            document = *before;
            sink.message(MessageOf(TimingMessage::TableTextsCross));
            return false;
        }
        if (FindMarker(text, kInheritFromVgaMarker, after) != std::string_view::npos)
            document.inheritFromVga = true;
    }
    return true;
}

} // namespace

bool ReadTimingTableText(std::string_view text, DecodeMode mode, TimingTableDocument& document,
                         MessageSink& sink) {
    return readText(text, mode, document, sink, false);
}

bool ReadTimingTableTextToEdit(std::string_view text, TimingTableDocument& document,
                               MessageSink& sink) {
    return readText(text, DecodeMode::Editor, document, sink, true);
}

} // namespace tindrel
