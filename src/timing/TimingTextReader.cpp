#include "timing/TimingTextReader.h"

#include "timing/AsicDefaults.h"
#include "timing/CommandTable.h"
#include "timing/StreamLayout.h"
#include "timing/TimingText.h"

#include <algorithm>
#include <array>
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

// Walks the raw text beside its blanked copy, table by table.
class TableTextWalker {
public:
    TableTextWalker(std::string_view text, std::string_view blanked)
        : text_(text), blanked_(blanked) {}

    // The table that starts at the current position: its text through its last token and the
    // comma after it; moves past the separators after it.
    std::string_view nextTable() {
        const std::size_t start = position_;
        if (start >= text_.size())
            return {};
        const std::size_t last = tableEnd(); // at least `start`
        position_ = SkipSeparators(text_, last + 1);
        return text_.substr(start, textEndAfter(text_, last) - start);
    }
    // Passes the table at the current position.
    void skipTable() { nextTable(); }
    std::size_t tableEnd() const { return FindTableEndBlanked(blanked_, position_); }
    std::size_t position() const { return position_; }
    void moveTo(std::size_t position) { position_ = std::min(position, text_.size()); }

private:
    std::string_view text_;
    std::string_view blanked_;
    std::size_t position_ = 0;
};

std::size_t skipAllSeparators(std::string_view text, std::size_t position) {
    for (std::size_t next = SkipSeparators(text, position); next != position;
         next = SkipSeparators(text, position))
        position = next;
    return position;
}

// Without "# start of sequence": the position after the ASIC start entries of table 1, which end
// early at an entry whose first byte is above 0x1F or at the terminator.
std::size_t afterAsicStartEntries(std::string_view blanked, std::size_t start,
                                  TimingBackend backend) {
    TokenCursor cursor(blanked, start);
    std::size_t position = start;
    for (std::size_t k = 0; k < DefaultAsicStartList(backend).size(); ++k) {
        std::array<std::uint8_t, 4> entry{};
        std::size_t last = 0;
        for (auto& byte : entry) {
            if (!cursor.next(byte, last))
                return position;
        }
        if (entry[0] > 0x1F || IsTerminatorAt(entry, 0))
            return position;
        position = last + 1;
    }
    return position;
}

// Without "# end of sequence": the power down sequence ends where the ASIC stop entries or the
// table's terminator begin, found by the item grammar.
std::size_t powerDownTextEnd(std::string_view blanked, std::size_t start, TimingBackend backend) {
    constexpr std::size_t kLookahead = 7; // the stop list marker
    TokenCursor cursor(blanked, start);
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> starts;
    auto readTo = [&](std::size_t count) {
        std::uint8_t byte = 0;
        std::size_t first = 0;
        std::size_t last = 0;
        while (bytes.size() < count && cursor.next(byte, first, last)) {
            bytes.push_back(byte);
            starts.push_back(first);
        }
        return bytes.size() >= count;
    };
    for (std::size_t item = 0; readTo(item + 1);
         item += std::max<std::size_t>(CommandItemLength(bytes[item]), 1)) {
        readTo(item + kLookahead);
        if (IsTerminatorAt(bytes, item) || IsAsicStopMarkerAt(bytes, item, backend))
            return starts[item];
    }
    return blanked.size();
}

// `table0Length`: the bytes of the configuration table as the decoder read them. Its end is not
// searched as the first four 0xff tokens in a row, which a field of 0xFFFFFFFF also gives.
void recoverTableTexts(std::string_view text, std::string_view blanked, std::size_t table0Length,
                       TimingTableDocument& document) {
    TableTextWalker walker(text, blanked);
    walker.moveTo(SkipSeparators(text, lastCharacterOfBytes(blanked, table0Length) + 1));
    const std::size_t table1 = walker.position();
    const std::size_t table1End = textEndAfter(text, walker.tableEnd());
    walker.skipTable();
    const std::size_t marker = FindMarker(text, kStartOfSequence, table1);
    const std::size_t spc =
        marker < table1End
            ? marker + kStartOfSequence.size() + 2
            : skipAllSeparators(text, afterAsicStartEntries(blanked, table1, document.backend));
    const std::size_t spcStart = std::min(spc, table1End);
    document.table(TableKind::SensorPowerControl).text =
        tableTextOrEmpty(text.substr(spcStart, table1End - spcStart));
    document.table(TableKind::CommonHead).text = tableTextOrEmpty(walker.nextTable());
    document.table(TableKind::CommonTail).text = tableTextOrEmpty(walker.nextTable());
    const std::size_t pdsStart = walker.position();
    const std::size_t endMarker = FindMarker(text, kEndOfSequence, pdsStart);
    const std::size_t pdsEnd = endMarker != std::string_view::npos
                                   ? endMarker
                                   : powerDownTextEnd(blanked, pdsStart, document.backend);
    document.table(TableKind::PowerDownSequence).text =
        std::string(text.substr(pdsStart, pdsEnd - pdsStart)) + std::string(kPowerDownTerminator);
    walker.moveTo(pdsEnd);
    walker.skipTable(); // the ASIC stop entries
    for (std::size_t i = 0; i < kReservedTableCount + 1; ++i)
        walker.skipTable(); // the reserved tables and the backend info
    for (const CommandTableRun& run : CommandTableRuns(document, document.iqTableCount)) {
        for (std::size_t i = 0; i < run.count; ++i)
            document.table(run.kind, i).text = tableTextOrEmpty(walker.nextTable());
    }
    if (FindMarker(text, kInheritFromVgaMarker, walker.position()) != std::string_view::npos)
        document.inheritFromVga = true;
}

// Bytes of the ASIC start entries ahead of table 1's "# start of sequence" line, when it has one.
std::optional<std::size_t> asicStartBytes(std::string_view text, std::string_view blanked,
                                          std::size_t table0Length) {
    TableTextWalker walker(text, blanked);
    walker.moveTo(SkipSeparators(text, lastCharacterOfBytes(blanked, table0Length) + 1));
    const std::size_t table1 = walker.position();
    const std::size_t table1End = textEndAfter(text, walker.tableEnd());
    const std::size_t marker = FindMarker(text, kStartOfSequence, table1);
    if (marker >= table1End)
        return std::nullopt;
    return TokensToBytes(blanked.substr(table1, marker - table1)).count;
}

} // namespace

bool ReadTimingTableText(std::string_view text, DecodeMode mode, TimingTableDocument& document,
                         MessageSink& sink) {
    std::string blanked(text);
    const bool commentsOk = BlankComments(blanked, kFileComments, sink);
    const TextBytes converted = TokensToBytes(blanked);
    // The editor takes the table texts from the text, so the bytes must start where the texts do.
    const bool recover = mode == DecodeMode::Editor && commentsOk;
    const std::size_t table0Length = TextTable0Length(converted.bytes);
    const auto asicStart =
        recover && table0Length > 0 ? asicStartBytes(text, blanked, table0Length) : std::nullopt;
    if (!DecodeTimingTable(converted.bytes, StreamForm::Text, mode, document, sink, asicStart))
        return false;
    if (recover)
        recoverTableTexts(text, blanked, table0Length, document);
    return true;
}

} // namespace tindrel
