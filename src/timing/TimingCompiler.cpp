/*
 * Compiles a timing table document into text of hex byte tokens and stores it in the document's
 * composite set. PrepareCompile must run before CompileConfigurationTable: it sorts each
 * resolution's frame rates by interval and fills the section lengths and offsets and the sections
 * and configs ends that the table 0 header writes. WriteTimingTableText lays out table 0, the ASIC
 * start and stop lists around the sequence tables, the reserved and backend info tables, and then
 * the command tables. CompileTimingTable runs the consistency checks, this preparation, the table
 * number range check and the composite file checks, and stores the text only if all pass.
 */
#include "timing/TimingCompiler.h"

#include "timing/AsicDefaults.h"
#include "timing/CommandTable.h"
#include "timing/CompiledConfig.h"
#include "timing/ConsistencyChecks.h"
#include "timing/StreamLayout.h"
#include "timing/TimingText.h"

#include <algorithm>
#include <optional>

namespace tindrel {
namespace {

// The terminator as the text holds it. Counting, splitting and empty tables all use this exact
// spelling; TextWriter's tokens add a trailing space, which still contains it.
constexpr std::string_view kTerminatorText = "0xff, 0xff, 0xff, 0xff,";
// The composite header numbers the next text's first table in one byte, so it can be at most this.
constexpr std::size_t kLargestFirstTableNumber = 0xFF;

// Section index in stream order: speed, then video before still, then format position.
std::size_t sectionIndex(std::size_t speed, bool still, std::size_t position) {
    // The sections run six per speed: three video, then three still. Speed 1, still, position 2
    // gives 6 + 3 + 1 = 10. This matches the loop order in CompileConfigurationTable.
    return speed * 6 + (still ? 3 : 0) + (position - 1);
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Big-endian, low 16 bits only: 0x1234 gives 0x12 then 0x34.
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

std::uint8_t tableNumber(std::uint8_t number, std::size_t base) {
    // Both "no table" values are written as kNoTable. Any other number is shifted into the file's
    // table numbering: initial table 1 with base 9 becomes 10, kFirstInitialTableNumber.
    if (IsNoTable(number))
        return kNoTable;
    return static_cast<std::uint8_t>(number + base);
}

// Whether every table a config names gets a number in the file below the "no table" numbers.
bool tableNumbersFit(const TimingTableDocument& document) {
    constexpr std::size_t kLargestTableNumber = kNoTable - 1;
    // Frame rate tables follow the initial tables, and IQ tables follow both. With 3 initial
    // tables, frame rate table 1 is file table 13.
    const std::size_t frameRateBase = kTableNumberBase + document.initialTableCount;
    const std::size_t iqBase = frameRateBase + document.frameRateTableCount;
    // IQ numbers are checked only where putConfig rewrites them: backend Fixed583 with the long
    // config layout.
    const bool iq = document.backend == TimingBackend::Fixed583 &&
                    ConfigSize(document.headerVersion) == kLongConfigSize;
    const auto fits = [](std::uint8_t number, std::size_t base) {
        return IsNoTable(number) || number + base <= kLargestTableNumber;
    };
    // Only configs in use are checked, up to the config capacity.
    for (std::size_t n = 1; n <= std::min(document.configCount, kConfigCapacity); ++n) {
        const ConfigRecord& c = document.config(n);
        if (!fits(c.initialTable, kTableNumberBase) || !fits(c.frameRateTable, frameRateBase) ||
            (iq && !fits(c.iqTable, iqBase)))
            return false;
    }
    return true;
}

void putConfig(std::vector<std::uint8_t>& out, const TimingTableDocument& document,
               const ConfigRecord& c) {
    const std::size_t initialBase = kTableNumberBase;
    const std::size_t frameRateBase = initialBase + document.initialTableCount;
    const std::size_t iqBase = frameRateBase + document.frameRateTableCount;
    // The record starts zero-filled at its full size. EncodeConfigFields fills it, then the table
    // bytes are overwritten with file numbers.
    const std::size_t size = ConfigSize(document.headerVersion);
    const std::size_t at = out.size();
    out.resize(at + size);
    const auto record = std::span(out).subspan(at, size);
    EncodeConfigFields(c, record);
    record[kConfigInitialTableByte] = tableNumber(c.initialTable, initialBase);
    record[kConfigFrameRateTableByte] = tableNumber(c.frameRateTable, frameRateBase);
    // The IQ and reserved bytes exist only in the long layout. A non-Fixed583 backend keeps its IQ
    // byte as stored, without shifting.
    if (size == kLongConfigSize) {
        record[kConfigIqTableByte] = document.backend == TimingBackend::Fixed583
                                         ? tableNumber(c.iqTable, iqBase)
                                         : c.iqTable;
        std::ranges::copy(c.reserved, record.begin() + kConfigReservedByte);
    }
}

void putSection(std::vector<std::uint8_t>& out, const TimingTableDocument& document, Speed speed,
                std::size_t position, bool still) {
    // A position past the speed's format count is written as a single 0 count byte, the length of
    // 1 PrepareCompile gives unused sections.
    if (position > document.speed(speed).formatCount) {
        out.push_back(0);
        return;
    }
    const FormatBlock& block = document.format(speed, position);
    if (still) {
        out.push_back(block.stillCount);
        // Still sections are the count followed by that many config bytes.
        out.insert(out.end(), block.stillConfig.begin(),
                   block.stillConfig.begin() + block.stillCount);
        return;
    }
    out.push_back(block.videoCount);
    // Each video resolution writes its rate count, then 3 bytes per rate (16-bit interval and
    // config). This matches the 3 * rates PrepareCompile adds.
    for (std::size_t r = 1; r <= block.videoCount; ++r) {
        const auto rates = document.frameRates(speed, position, r);
        // The rate count must fit one byte; larger values are truncated.
        out.push_back(static_cast<std::uint8_t>(rates.size()));
        for (const FrameRateEntry& entry : rates) {
            put16(out, entry.interval);
            out.push_back(entry.config);
        }
    }
}

class TextWriter {
public:
    // Writes each byte as lowercase two-digit hex followed by ", ": 10 gives "0x0a, ".
    void token(std::uint8_t byte) {
        static constexpr char kDigits[] = "0123456789abcdef";
        text_ += "0x";
        text_ += kDigits[byte >> 4];
        text_ += kDigits[byte & 0x0F];
        text_ += ", ";
    }
    void tokens(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t b : bytes)
            token(b);
    }
    void entries(std::span<const AsicRegisterWrite> list) {
        // Each register write becomes four tokens: address high, address low, mask, value.
        for (const AsicRegisterWrite& e : list)
            tokens(std::array{e.addressHigh, e.addressLow, e.mask, e.value});
    }
    // These tokens contain kTerminatorText, so CountTablesInText counts the stop list as one
    // table.
    void terminatorTokens() { tokens(std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}); }
    TextWriter& operator<<(std::string_view text) {
        text_ += text;
        return *this;
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// The power down sequence text without its last run of four 0xff tokens.
std::string_view withoutFinalTerminator(const std::string& text) {
    // The last run is found in a comment-blanked copy, so a terminator inside a comment is
    // ignored. The cut found in the copy is applied to the original text, so positions in both
    // must line up.
    std::string blanked = text;
    // The sink drops any message BlankComments raises: this text is written, not validated.
    DiscardingSink discard;
    BlankComments(blanked, kFileComments, discard);
    const auto cut = FindLastTerminatorRun(blanked);
    // Without a terminator run the whole text is kept. The view points into the document's string,
    // not into the local copy.
    return std::string_view(text).substr(0, cut.value_or(text.size()));
}

// A table nobody filled is written as its terminator alone: the file keeps one table per place
// and reads back.
std::string_view tableText(const std::string& text) {
    // An empty table text becomes the terminator alone, so each table place still counts as one
    // table when the file is split.
    return text.empty() ? kTerminatorText : std::string_view(text);
}

// Why a timing table text followed by another in a composite file would not read back as
// itself: the header numbers the next one's first table in one byte, and the file is split after
// the text's last "0xff, 0xff, 0xff, 0xff,".
std::optional<TimingMessage> compositeRefusal(std::string_view text, std::size_t tables) {
    // The next text's first table would be this text's count plus 1; 255 tables makes it 256,
    // which does not fit the byte.
    if (tables + 1 > kLargestFirstTableNumber)
        return TimingMessage::CompositeTableTooLarge;
    // The split looks for each terminator after the one before, as the count does.
    std::size_t rest = 0;
    // Searches restart after each match, as CountTablesInText does, so overlapping runs of 0xff
    // are split the same way; rest ends past the last terminator, or stays 0 if there is none.
    for (std::size_t at = text.find(kTerminatorText); at != std::string_view::npos;
         at = text.find(kTerminatorText, rest))
        rest = at + kTerminatorText.size();
    // Any token after the last terminator would go with the next text once the file is split.
    if (text.find("0x", rest) != std::string_view::npos)
        return TimingMessage::CompositeTableUnterminated;
    return std::nullopt;
}

} // namespace

void PrepareCompile(TimingTableDocument& document) {
    // A header version of 0 is taken as unset and becomes the current version. This also selects
    // the long config layout.
    if (document.headerVersion == 0)
        document.headerVersion = kCurrentHeaderVersion;
    for (std::size_t s = 0; s < kSpeedCount; ++s) {
        const auto speed = static_cast<Speed>(s);
        for (std::size_t p = 1; p <= kFormatsPerSpeed; ++p) {
            const FormatBlock& block = document.format(speed, p);
            // Each section counts its own count byte, so an unused position has length 1.
            std::uint32_t video = 1;
            std::uint32_t still = 1;
            if (p <= document.speed(speed).formatCount) {
                video += block.videoCount;
                for (std::size_t r = 1; r <= block.videoCount; ++r) {
                    // The slots are sorted in place and stay sorted in the document. stable_sort
                    // keeps rates with equal intervals in their entered order.
                    auto slots = document.frameRateSlots(speed, p, r);
                    auto rates = slots.first(block.frameRateCount[r - 1]);
                    std::ranges::stable_sort(rates, {}, &FrameRateEntry::interval);
                    video += 3 * static_cast<std::uint32_t>(rates.size());
                }
                still += block.stillCount;
            }
            document.sectionLength[sectionIndex(s, false, p)] = video;
            document.sectionLength[sectionIndex(s, true, p)] = still;
        }
    }
    // Offsets count from the end of the fixed table 0 header: the first section starts at
    // kTable0HeaderSize. If its length is 1, the next starts 1 byte later.
    std::uint32_t offset = kTable0HeaderSize;
    for (std::size_t i = 0; i < kSectionCount; ++i) {
        document.sectionOffset[i] = static_cast<std::uint16_t>(offset);
        offset += document.sectionLength[i];
    }
    // Offsets and ends are stored as 16 bits; a larger total is truncated.
    document.sectionsEnd = static_cast<std::uint16_t>(offset);
    // This uses the document's config count, while CompileConfigurationTable writes at least one
    // config.
    document.configsEnd = static_cast<std::uint16_t>(
        offset + document.configCount * ConfigSize(document.headerVersion));
}

std::vector<std::uint8_t> CompileConfigurationTable(const TimingTableDocument& document) {
    std::vector<std::uint8_t> out;
    // These header fields come from PrepareCompile, so without it the header and offsets would not
    // match the sections written below.
    put16(out, document.sectionsEnd);
    put16(out, document.headerVersion);
    put16(out, document.configsEnd);
    // Per speed: its format count, then its whole formatIndexOf array.
    for (const SpeedBlock& block : document.speeds) {
        out.push_back(block.formatCount);
        out.insert(out.end(), block.formatIndexOf.begin(), block.formatIndexOf.end());
    }
    for (std::uint16_t offset : document.sectionOffset)
        put16(out, offset);
    for (std::size_t s = 0; s < kSpeedCount; ++s) {
        for (bool still : {false, true}) {
            for (std::size_t p = 1; p <= kFormatsPerSpeed; ++p)
                putSection(out, document, static_cast<Speed>(s), p, still);
        }
    }
    // At least one config is written even when the count is 0, and at most kConfigCapacity.
    const std::size_t configs = std::clamp<std::size_t>(document.configCount, 1, kConfigCapacity);
    for (std::size_t n = 1; n <= configs; ++n)
        putConfig(out, document, document.config(n));
    // Table 0 ends with the terminator bytes, like every other table in the stream.
    out.insert(out.end(), kTerminatorLength, 0xFF);
    return out;
}

std::string WriteTimingTableText(const TimingTableDocument& document) {
    // The backend's default lists fix how many entries are in use.
    const std::size_t startCount = DefaultAsicStartList(document.backend).size();
    const std::size_t stopCount = DefaultAsicStopList(document.backend).size();
    // The order of writes below is the stream order: table 0 and the ASIC start list, the sequence
    // tables, the stop list, the reserved tables, the backend info, the command tables, then the
    // optional marker.
    TextWriter w;
    w.tokens(CompileConfigurationTable(document));
    w.entries(std::span(document.asicStart).first(startCount));
    w << "\r\n\r\n# start of sequence\r\n";
    w << tableText(document.table(TableKind::SensorPowerControl).text) << "\r\n";
    w << tableText(document.table(TableKind::CommonHead).text) << "\r\n";
    w << tableText(document.table(TableKind::CommonTail).text) << "\r\n";
    // The power down text loses its final terminator, so "# end of sequence" and the stop list
    // follow inside the same table.
    w << withoutFinalTerminator(document.table(TableKind::PowerDownSequence).text);
    w << "# end of sequence\r\n\r\n";
    w.entries(std::span(document.asicStop).first(stopCount));
    w.terminatorTokens();
    // Each reserved table is one 0xaa token and a terminator.
    for (std::size_t i = 0; i < kReservedTableCount; ++i)
        w << "0xaa, " << kTerminatorText;
    w.tokens(BackendSignature(document.backend));
    // The filler brings the backend info to kBackendInfoSize bytes only when a signature was
    // written; backend None writes the filler alone.
    w.tokens(std::vector<std::uint8_t>(kBackendInfoSize - kBackendSignatureSize, kReservedByte));
    // The info table is closed with its own terminator.
    w << kTerminatorText << "\r\n";
    // One IQ table is written per initial table, and every IQ table the configs name beyond
    // them, which would be lost otherwise.
    const std::size_t iqTables = std::max(document.initialTableCount, document.iqTableCount);
    // Runs come in stream order with capped counts. Table indices here are 0-based.
    for (const CommandTableRun& run : CommandTableRuns(document, iqTables)) {
        for (std::size_t i = 0; i < run.count; ++i)
            w << tableText(document.table(run.kind, i).text) << "\r\n";
    }
    // The marker follows every table, after a blank line.
    if (document.inheritFromVga)
        w << "\r\n" << kInheritFromVgaMarker;
    return w.take();
}

std::size_t CountTablesInText(std::string_view text) {
    std::size_t count = 0;
    // Matches are counted without overlap: the next search starts after the whole match.
    for (std::size_t at = text.find(kTerminatorText); at != std::string_view::npos;
         at = text.find(kTerminatorText, at + kTerminatorText.size()))
        ++count;
    return count;
}

bool CompileTimingTable(TimingTableDocument& document, TimingSubEditors& editors,
                        MessageSink& sink) {
    // Nothing in the document changes when the consistency checks refuse.
    if (!CheckBeforeCompile(document, editors, sink))
        return false;
    // From here the document is changed: rates are sorted and offsets are set, and they stay even
    // when a later check refuses.
    PrepareCompile(document);
    // Checked after PrepareCompile, when the header version, and so the config size, is settled.
    if (!tableNumbersFit(document)) {
        sink.message(MessageOf(TimingMessage::TableNumbersTooLarge));
        return false;
    }
    CompositeTableSet& composite = document.composite;
    // A current index past the composite capacity falls back to the last slot.
    const std::size_t slot = std::min(composite.current, kCompositeCapacity - 1);
    std::string text = WriteTimingTableText(document);
    const std::size_t tables = CountTablesInText(text);
    // Composite checks apply only when another text follows this slot. The last text may be
    // unterminated or use any table count.
    if (slot + 1 < composite.count) {
        if (const auto refusal = compositeRefusal(text, tables)) {
            sink.message(MessageOf(*refusal));
            return false;
        }
    }
    // The text and its table count are stored together; the count is what the next text's first
    // table number builds on.
    composite.texts[slot] = std::move(text);
    composite.tableSize[slot] = tables;
    return true;
}

} // namespace tindrel
