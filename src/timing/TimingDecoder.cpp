#include "timing/TimingDecoder.h"

#include "image/StorageLayout.h"
#include "timing/AsicDefaults.h"
#include "timing/CommandTable.h"
#include "timing/CompiledConfig.h"
#include "timing/StreamLayout.h"
#include "timing/TimingMessages.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tindrel {
namespace {

// A table number read from a config that means "no table" once the base is taken off.
constexpr std::uint8_t kNoTableRead = kNoTable - kTableNumberBase;
constexpr std::uint8_t kNoTableAltRead = kNoTableAlt - kTableNumberBase;

bool isNoTableRead(std::uint8_t value) {
    return value == kNoTableRead || value == kNoTableAltRead;
}

std::uint16_t get16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// The tables of a directory form, from its addresses.
using StreamTables = std::vector<std::span<const std::uint8_t>>;

std::optional<StreamTables> splitDirectory(std::span<const std::uint8_t> stream,
                                           std::uint16_t base) {
    if (stream.empty())
        return std::nullopt;
    const std::size_t count = stream[0];
    const std::size_t directoryEnd = 1 + 2 * (count + 1);
    if (count == 0 || directoryEnd > stream.size())
        return std::nullopt;
    StreamTables result;
    std::size_t previous = directoryEnd;
    for (std::size_t k = 0; k <= count; ++k) {
        const std::uint16_t address = get16(stream, 1 + 2 * k);
        if (address < base)
            return std::nullopt;
        const std::size_t position = address - base;
        if (position < previous || position > stream.size())
            return std::nullopt;
        if (k > 0)
            result.push_back(stream.subspan(previous, position - previous));
        previous = position;
    }
    return result;
}

// What a text stream reads as past its end.
constexpr std::uint8_t kTextPastEnd = 0xFF;

bool isStillSection(std::size_t section) {
    return (section / 3) % 2 == 1;
}

// Where the format section at `at` ends, or nothing when it runs past the table.
std::optional<std::size_t> sectionEnd(std::span<const std::uint8_t> table0, std::size_t at,
                                      bool still) {
    if (at >= table0.size())
        return std::nullopt;
    const std::size_t count = table0[at++];
    if (still)
        return at + count;
    for (std::size_t r = 0; r < count; ++r) {
        if (at >= table0.size())
            return std::nullopt;
        at += 1 + 3 * static_cast<std::size_t>(table0[at]);
    }
    return at;
}

// Where the twelve format sections end when read one after the other from the header's end,
// or nothing when they run past the table.
std::optional<std::size_t> sectionsEnd(std::span<const std::uint8_t> table0) {
    std::optional<std::size_t> at = kTable0HeaderSize;
    for (std::size_t section = 0; section < kSectionCount && at; ++section)
        at = sectionEnd(table0, *at, isStillSection(section));
    if (!at || *at > table0.size())
        return std::nullopt;
    return at;
}

// Header version 2 is read as the current one.
std::uint16_t headerVersionOf(std::span<const std::uint8_t> table0) {
    const std::uint16_t version = get16(table0, 2);
    return version == 2 ? kCurrentHeaderVersion : version;
}

// The configs of table 0 from `at`: how many and where they end. In a text stream they end at a
// terminator that stands where a config would begin, which then belongs to table 0, so four 0xFF
// bytes inside a config do not end it; else at the capacity or where a whole config no longer
// fits.
struct ConfigRun {
    std::size_t count = 0;
    std::size_t end = 0;
};

ConfigRun configRun(std::span<const std::uint8_t> table0, std::size_t at, std::size_t size,
                    StreamForm form) {
    ConfigRun run{0, at};
    const bool text = form == StreamForm::Text;
    while (run.count < kConfigCapacity) {
        if (text && IsTerminatorAt(table0, run.end)) {
            run.end += kTerminatorLength;
            return run;
        }
        if (table0.size() - run.end < size)
            return run;
        run.end += size;
        ++run.count;
    }
    if (text && IsTerminatorAt(table0, run.end))
        run.end += kTerminatorLength;
    return run;
}

bool looksLikeTimingTable(std::span<const std::uint8_t> table0) {
    if (table0.size() < kTable0HeaderSize)
        return false;
    for (std::size_t i = 6; i < 14; ++i) {
        if (table0[i] > kFormatsPerSpeed)
            return false;
    }
    return get16(table0, 14) == kTable0HeaderSize && sectionsEnd(table0).has_value();
}

class Decoder {
public:
    Decoder(TimingTableDocument& document, StreamForm form, DecodeMode mode, MessageSink& sink,
            TextStreamReading* reading)
        : doc_(document), form_(form), mode_(mode), sink_(sink), reading_(reading) {}

    bool run(std::span<const std::uint8_t> table0, const StreamTables* directory,
             std::span<const std::uint8_t> stream);

private:
    std::size_t readSections(std::span<const std::uint8_t> table0);
    std::size_t readConfigs(std::span<const std::uint8_t> table0, std::size_t at);
    void countTables();
    // Text stream: the byte at `position`; past the stream's end a text reads on as 0xFF, so a
    // table the text ends in or before ends with a terminator.
    std::uint8_t textByte(std::size_t position) const;
    bool textTerminatorAt(std::size_t position) const;
    // Text stream: copies table `index` of a kind, at `at`, through its terminator, cut at the
    // capacity; returns the position after what was copied.
    std::size_t copyTextTable(std::size_t at, TableKind kind, std::size_t index = 0);
    void noteSpan(TableKind kind, std::size_t index, std::size_t begin, std::size_t end);
    // Directory form: copies a table and adds the terminator, cut to fit the capacity.
    static void copyDirectoryTable(std::span<const std::uint8_t> table,
                                   std::span<std::uint8_t> destination);
    std::size_t readAsicValues(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t end,
                               AsicList& list, std::size_t count, bool stopEarly) const;
    std::size_t powerDownEnd(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t end,
                             bool& stopEntriesFollow) const;
    // False when the backend info is missing or for another backend.
    bool checkBackendInfo(std::span<const std::uint8_t> info);
    void readCommandTables(std::size_t at, const StreamTables* directory);
    // The tables after the configs; false when the backend info is missing or foreign.
    bool readTextTables(std::size_t at);
    bool readDirectoryTables(const StreamTables& tables);

    TimingTableDocument& doc_;
    StreamForm form_;
    DecodeMode mode_;
    MessageSink& sink_;
    std::span<const std::uint8_t> stream_;
    TextStreamReading* reading_;
    std::size_t configsRead_ = 0;
    std::size_t largestConfig_ = 0;
};

std::size_t Decoder::readSections(std::span<const std::uint8_t> table0) {
    doc_.sectionsEnd = get16(table0, 0);
    doc_.headerVersion = headerVersionOf(table0);
    doc_.configsEnd = get16(table0, 4);
    for (std::size_t s = 0; s < kSpeedCount; ++s) {
        doc_.speeds[s].formatCount = table0[6 + 4 * s];
        for (std::size_t t = 0; t < kFormatsPerSpeed; ++t)
            doc_.speeds[s].formatIndexOf[t] = table0[7 + 4 * s + t];
    }
    for (std::size_t i = 0; i < kSectionCount; ++i)
        doc_.sectionOffset[i] = get16(table0, 14 + 2 * i);

    std::size_t at = kTable0HeaderSize;
    for (std::size_t section = 0; section < kSectionCount; ++section) {
        const std::size_t start = at;
        const auto speed = static_cast<Speed>(section / 6);
        const bool still = isStillSection(section);
        const std::size_t position = section % 3 + 1;
        if (position > doc_.speed(speed).formatCount) {
            // A format the header does not count is passed over: no save writes it.
            at = *sectionEnd(table0, at, still);
            continue;
        }
        const std::uint8_t highSpeed = speed == Speed::High ? 1 : 0;
        auto meet = [&](std::uint8_t config) {
            if (config != 0)
                doc_.configIsHighSpeed[config - 1] = highSpeed;
            largestConfig_ = std::max<std::size_t>(largestConfig_, config);
        };
        FormatBlock& block = doc_.format(speed, position);
        if (still) {
            block.stillCount = table0[at++];
            for (std::size_t k = 0; k < block.stillCount; ++k) {
                block.stillConfig[k] = table0[at++];
                meet(block.stillConfig[k]);
            }
        } else {
            block.videoCount = table0[at++];
            for (std::size_t r = 1; r <= block.videoCount; ++r) {
                const std::uint8_t rates = table0[at++];
                block.frameRateCount[r - 1] = rates;
                auto slots = doc_.frameRateSlots(speed, position, r);
                for (std::size_t k = 0; k < rates; ++k, at += 3) {
                    slots[k] = {get16(table0, at), table0[at + 2]};
                    meet(slots[k].config);
                }
            }
        }
        doc_.sectionLength[section] = static_cast<std::uint32_t>(at - start);
    }
    return at;
}

std::size_t Decoder::readConfigs(std::span<const std::uint8_t> table0, std::size_t at) {
    const std::size_t size = ConfigSize(doc_.headerVersion);
    const bool iqBackend = doc_.backend == TimingBackend::Fixed583;
    const ConfigRun run = configRun(table0, at, size, form_);
    for (; configsRead_ < run.count; at += size) {
        const auto b = table0.subspan(at, size);
        ConfigRecord& c = doc_.config(++configsRead_);
        DecodeConfigFields(b, c);
        c.initialTable = static_cast<std::uint8_t>(b[kConfigInitialTableByte] - kTableNumberBase);
        c.frameRateTable =
            static_cast<std::uint8_t>(b[kConfigFrameRateTableByte] - kTableNumberBase);
        if (size == kLongConfigSize) {
            const std::uint8_t iq = b[kConfigIqTableByte];
            c.iqTable = iqBackend ? static_cast<std::uint8_t>(iq - kTableNumberBase) : iq;
            std::copy(b.begin() + kConfigReservedByte, b.end(), c.reserved.begin());
        }
    }
    return run.end;
}

// A config's table number as the document holds it: the number read (its byte less the base)
// less the tables of the kinds before it, or "no table" for a byte that says so. A number that
// names a table of a kind before it, or whose difference lands on a "no table" number, means no
// table as well, as the next save writes it so.
std::uint8_t documentNumber(std::uint8_t read, std::size_t before) {
    if (isNoTableRead(read))
        return static_cast<std::uint8_t>(read + kTableNumberBase);
    return read < before ? kNoTable : static_cast<std::uint8_t>(read - before);
}

void Decoder::countTables() {
    const bool iq = doc_.backend == TimingBackend::Fixed583 &&
                    ConfigSize(doc_.headerVersion) == kLongConfigSize;
    // The largest table number read of a kind, "no table" left out.
    auto largest = [&](std::uint8_t ConfigRecord::*field) {
        std::size_t result = 0;
        for (std::size_t n = 1; n <= configsRead_; ++n) {
            const std::uint8_t number = documentNumber(doc_.config(n).*field, 0);
            if (!IsNoTable(number))
                result = std::max<std::size_t>(result, number);
        }
        return result;
    };
    const std::size_t I = largest(&ConfigRecord::initialTable);
    const std::size_t frameRate = largest(&ConfigRecord::frameRateTable);
    const std::size_t F = frameRate > I ? frameRate - I : 0;
    const std::size_t iqLargest = iq ? largest(&ConfigRecord::iqTable) : 0;
    std::size_t iqCount = iqLargest > I + F ? iqLargest - I - F : 0;
    for (std::size_t n = 1; n <= configsRead_; ++n) {
        ConfigRecord& c = doc_.config(n);
        c.initialTable = documentNumber(c.initialTable, 0);
        c.frameRateTable = documentNumber(c.frameRateTable, I);
        if (!iq)
            continue;
        c.iqTable = documentNumber(c.iqTable, I + F);
        if (IsNoTable(c.iqTable) && !IsNoTable(c.initialTable)) {
            c.iqTable = c.initialTable;
            iqCount = std::max<std::size_t>(iqCount, c.initialTable);
        }
    }
    doc_.initialTableCount = I;
    doc_.frameRateTableCount = F;
    doc_.iqTableCount = iqCount;
}

void Decoder::noteSpan(TableKind kind, std::size_t index, std::size_t begin, std::size_t end) {
    if (reading_ != nullptr)
        reading_->tables.push_back({kind, index, begin, end});
}

std::uint8_t Decoder::textByte(std::size_t position) const {
    return position < stream_.size() ? stream_[position] : kTextPastEnd;
}

bool Decoder::textTerminatorAt(std::size_t position) const {
    for (std::size_t k = 0; k < kTerminatorLength; ++k) {
        if (textByte(position + k) != 0xFF)
            return false;
    }
    return true;
}

std::size_t Decoder::copyTextTable(std::size_t at, TableKind kind, std::size_t index) {
    const auto destination = doc_.table(kind, index).bytes;
    std::size_t end = at;
    while (!textTerminatorAt(end) && end - at < destination.size())
        end += std::max<std::size_t>(CommandItemLength(textByte(end)), 1);
    if (textTerminatorAt(end))
        end += kTerminatorLength;
    const std::size_t length = std::min(end - at, destination.size());
    for (std::size_t k = 0; k < length; ++k)
        destination[k] = textByte(at + k);
    noteSpan(kind, index, at, at + length);
    return at + length;
}

void Decoder::copyDirectoryTable(std::span<const std::uint8_t> table,
                                 std::span<std::uint8_t> destination) {
    const std::size_t length = std::min(table.size(), destination.size() - kTerminatorLength);
    std::copy_n(table.begin(), length, destination.begin());
    std::fill_n(destination.begin() + static_cast<std::ptrdiff_t>(length), kTerminatorLength,
                std::uint8_t{0xFF});
}

std::size_t Decoder::readAsicValues(std::span<const std::uint8_t> bytes, std::size_t at,
                                    std::size_t end, AsicList& list, std::size_t count,
                                    bool stopEarly) const {
    for (std::size_t k = 0; k < count && end >= at + 4; ++k, at += 4) {
        if (stopEarly && (bytes[at] > 0x1F || IsTerminatorAt(bytes.first(end), at)))
            break;
        list[k].value = bytes[at + 3];
    }
    return at;
}

std::size_t Decoder::powerDownEnd(std::span<const std::uint8_t> bytes, std::size_t at,
                                  std::size_t end, bool& stopEntriesFollow) const {
    const std::size_t limit =
        std::min(end, at + TableCapacity(TableKind::PowerDownSequence) - kTerminatorLength);
    stopEntriesFollow = false;
    while (at < limit && !IsTerminatorAt(bytes.first(end), at)) {
        if (IsAsicStopMarkerAt(bytes.first(end), at, doc_.backend)) {
            stopEntriesFollow = true;
            return at;
        }
        at += std::max<std::size_t>(CommandItemLength(bytes[at]), 1);
    }
    // A sequence that fills the table is cut at its room, even inside an item, and the stop
    // entries the save writes after it begin there.
    if (at >= limit && IsAsicStopMarkerAt(bytes.first(end), limit, doc_.backend)) {
        stopEntriesFollow = true;
        return limit;
    }
    return std::min(at, limit);
}

bool Decoder::checkBackendInfo(std::span<const std::uint8_t> info) {
    const bool editor = mode_ == DecodeMode::Editor;
    if (info.empty() || info[0] == kReservedByte) {
        sink_.message(MessageOf(editor ? TimingMessage::NoBackendInfoAsicCleared
                                       : TimingMessage::NoBackendInfo));
        doc_.asicResetRequested = true;
        return false;
    }
    for (TimingBackend other : {TimingBackend::Fixed694, TimingBackend::Fixed583}) {
        const auto signature = BackendSignature(other);
        if (doc_.backend != other && info.size() >= signature.size() &&
            std::equal(signature.begin(), signature.end(), info.begin())) {
            sink_.message(MessageOf(editor ? TimingMessage::WrongBackendAsicCleared
                                           : TimingMessage::WrongBackend));
            doc_.asicResetRequested = true;
            return false;
        }
    }
    return true;
}

void Decoder::readCommandTables(std::size_t at, const StreamTables* directory) {
    std::size_t tableNumber = kFirstInitialTableNumber;
    for (const CommandTableRun& run : CommandTableRuns(doc_, doc_.iqTableCount)) {
        for (std::size_t i = 0; i < run.count; ++i, ++tableNumber) {
            if (directory == nullptr) {
                at = copyTextTable(at, run.kind, i);
            } else if (tableNumber < directory->size()) {
                copyDirectoryTable((*directory)[tableNumber], doc_.table(run.kind, i).bytes);
            }
        }
    }
}

bool Decoder::readTextTables(std::size_t at) {
    if (reading_ != nullptr && reading_->asicStartBytes) {
        // Entries beyond the backend's list, or a part of one, are passed over as the text's
        // reader passes them.
        const std::size_t end = std::min(stream_.size(), at + *reading_->asicStartBytes);
        readAsicValues(stream_, at, end, doc_.asicStart, DefaultAsicStartList(doc_.backend).size(),
                       false);
        at = end;
    } else {
        at = readAsicValues(stream_, at, stream_.size(), doc_.asicStart,
                            DefaultAsicStartList(doc_.backend).size(), true);
    }
    at = copyTextTable(at, TableKind::SensorPowerControl);
    at = copyTextTable(at, TableKind::CommonHead);
    at = std::min(stream_.size(), copyTextTable(at, TableKind::CommonTail));
    bool stopEntries = false;
    const std::size_t pdsEnd = powerDownEnd(stream_, at, stream_.size(), stopEntries);
    copyDirectoryTable(stream_.subspan(at, pdsEnd - at),
                       doc_.table(TableKind::PowerDownSequence).bytes);
    noteSpan(TableKind::PowerDownSequence, 0, at, pdsEnd);
    at = pdsEnd;
    if (stopEntries)
        at = readAsicValues(stream_, at, stream_.size(), doc_.asicStop,
                            DefaultAsicStopList(doc_.backend).size(), false);
    // table 4's terminator and the four reserved tables
    at = std::min(stream_.size(), at + kTerminatorLength + kReservedTableCount * 5);
    const auto info = stream_.subspan(at);
    const bool backendInfoOk = checkBackendInfo(info);
    if (!info.empty() && info[0] == kReservedByte) {
        // No backend info: a single 0xAA, or the 56 of a file written for backend 0.
        while (at < stream_.size() && stream_[at] == kReservedByte)
            ++at;
        if (IsTerminatorAt(stream_, at))
            at += kTerminatorLength;
    } else {
        at = std::min(stream_.size(), at + kBackendInfoSize + kTerminatorLength);
    }
    if (backendInfoOk || mode_ == DecodeMode::Editor)
        readCommandTables(at, nullptr);
    return backendInfoOk;
}

bool Decoder::readDirectoryTables(const StreamTables& tables) {
    auto tableOf = [&](std::size_t k) {
        return k < tables.size() ? tables[k] : std::span<const std::uint8_t>{};
    };
    const auto table1 = tableOf(1);
    const std::size_t spc = readAsicValues(table1, 0, table1.size(), doc_.asicStart,
                                           DefaultAsicStartList(doc_.backend).size(), true);
    copyDirectoryTable(table1.subspan(spc), doc_.table(TableKind::SensorPowerControl).bytes);
    copyDirectoryTable(tableOf(2), doc_.table(TableKind::CommonHead).bytes);
    copyDirectoryTable(tableOf(3), doc_.table(TableKind::CommonTail).bytes);
    const auto table4 = tableOf(4);
    bool stopEntries = false;
    const std::size_t pdsEnd = powerDownEnd(table4, 0, table4.size(), stopEntries);
    copyDirectoryTable(table4.first(pdsEnd), doc_.table(TableKind::PowerDownSequence).bytes);
    if (stopEntries)
        readAsicValues(table4, pdsEnd, table4.size(), doc_.asicStop,
                       DefaultAsicStopList(doc_.backend).size(), false);
    const bool backendInfoOk = checkBackendInfo(tableOf(9));
    if (backendInfoOk || mode_ == DecodeMode::Editor)
        readCommandTables(0, &tables);
    return backendInfoOk;
}

bool Decoder::run(std::span<const std::uint8_t> table0, const StreamTables* directory,
                  std::span<const std::uint8_t> stream) {
    stream_ = stream;
    doc_.NewDocument();
    const std::size_t afterConfigs = readConfigs(table0, readSections(table0));
    countTables();
    // The configs no section names yet (the editor keeps them in its list) stay too: the tables
    // they name are counted, and the next save writes them.
    doc_.configCount = std::max(largestConfig_, configsRead_);
    const bool backendInfoOk =
        directory != nullptr ? readDirectoryTables(*directory) : readTextTables(afterConfigs);
    if (!backendInfoOk && mode_ == DecodeMode::BurnEngine) {
        doc_.ClearAsNew();
        return false;
    }
    return true;
}

} // namespace

std::uint16_t DirectoryBase(TimingBackend backend) {
    const auto sensorAddress = [](BackendClass fixed) {
        return static_cast<std::uint16_t>(
            SerialFlashLayout(fixed, false).at(StorageArea::Sensor).address);
    };
    switch (backend) {
    case TimingBackend::Fixed694:
        return sensorAddress(BackendClass::Fixed694);
    case TimingBackend::Fixed583:
        return sensorAddress(BackendClass::Fixed583);
    case TimingBackend::Fixed471:
        return sensorAddress(BackendClass::Fixed471);
    case TimingBackend::None:
        break;
    }
    return 0;
}

std::size_t TextTable0Length(std::span<const std::uint8_t> stream) {
    if (!looksLikeTimingTable(stream))
        return 0;
    const std::size_t size = ConfigSize(headerVersionOf(stream));
    return configRun(stream, *sectionsEnd(stream), size, StreamForm::Text).end;
}

bool DecodeTimingTable(std::span<const std::uint8_t> stream, StreamForm form, DecodeMode mode,
                       TimingTableDocument& document, MessageSink& sink,
                       TextStreamReading* reading) {
    std::optional<StreamTables> directory;
    std::span<const std::uint8_t> table0 = stream;
    if (form == StreamForm::Directory) {
        directory = splitDirectory(stream, DirectoryBase(document.backend));
        if (directory)
            table0 = directory->front();
    }
    if ((form == StreamForm::Directory && !directory) || !looksLikeTimingTable(table0)) {
        sink.message(MessageOf(TimingMessage::NotTimingTable));
        return false;
    }
    Decoder decoder(document, form, mode, sink, reading);
    return decoder.run(table0, directory ? &*directory : nullptr, stream);
}

} // namespace tindrel
