/*
 * Runs a timing table text through Load File and Save All twice and names the first way the second
 * cycle differs from the first. loadAndSave loads, compiles and saves on one shared document,
 * snapshots each stage in a Cycle, then clears the document so the next load starts fresh.
 * RunFileRoundTrip feeds the first saved text into the second cycle. difference then compares
 * table names, table texts, the documents normalised by withoutFile, and finally the two saved
 * texts.
 */
#include "FileRoundTrip.h"

#include "support/RecordingSink.h"
#include "timing/StreamLayout.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingFile.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tindrel::test {
namespace {

// The names are indexed by TableKind value, so their order must follow the enum.
constexpr std::array<std::string_view, kTableKindCount> kKindNames{
    "sensor power control", "power down sequence", "common head", "common tail", "initial", "IQ",
    "frame rate",
};

// A command table's name and text.
using TableText = std::pair<std::string, std::string>;

// Every command table text of the document, named.
std::vector<TableText> tableTexts(const TimingTableDocument& document) {
    // Only counted tables are listed, numbered from 1, as in "initial 1". Comparing the name lists
    // therefore also compares each kind's count.
    std::vector<TableText> texts;
    for (std::size_t k = 0; k < kTableKindCount; ++k) {
        const auto kind = static_cast<TableKind>(k);
        for (std::size_t i = 0; i < document.tableCount(kind); ++i)
            texts.emplace_back(std::string(kKindNames[k]) + " " + std::to_string(i + 1),
                               document.table(kind, i).text);
    }
    return texts;
}

// The document as read, without the file's texts it was read from, and with every "no table"
// number of a config as the editor writes it (0xFE and 0xFF both mean no table).
TimingTableDocument withoutFile(const TimingTableDocument& document) {
    TimingTableDocument copy = document;
    copy.composite = {};
    // The two no-table spellings are folded into kNoTable so a file using the other one still
    // equals its saved form. iqTable is folded only for Fixed583, so other backends compare it as
    // read.
    const auto asWritten = [](std::uint8_t& number) {
        if (IsNoTable(number))
            number = kNoTable;
    };
    for (std::size_t n = 1; n <= kConfigCapacity; ++n) {
        ConfigRecord& config = copy.config(n);
        asWritten(config.initialTable);
        asWritten(config.frameRateTable);
        if (copy.backend == TimingBackend::Fixed583)
            asWritten(config.iqTable);
    }
    return copy;
}

// The first part that differs between two documents that differ.
std::string documentDifference(const TimingTableDocument& a, const TimingTableDocument& b) {
    // Parts are tried in this order, and the first mismatch is reported.
    const std::array<std::pair<std::string_view, bool>, 13> parts{{
        {"header", a.headerVersion == b.headerVersion && a.sectionsEnd == b.sectionsEnd &&
                       a.configsEnd == b.configsEnd},
        {"speeds", a.speeds == b.speeds},
        {"section lengths", a.sectionLength == b.sectionLength},
        {"section offsets", a.sectionOffset == b.sectionOffset},
        {"high speed configs", a.configIsHighSpeed == b.configIsHighSpeed},
        {"inherited configs", a.configInherited == b.configInherited},
        {"inherit from VGA", a.inheritFromVga == b.inheritFromVga},
        {"ASIC reset", a.asicResetRequested == b.asicResetRequested},
        {"ASIC start entries", a.asicStart == b.asicStart},
        {"ASIC stop entries", a.asicStop == b.asicStop},
        {"counts", a.configCount == b.configCount && a.initialTableCount == b.initialTableCount &&
                       a.frameRateTableCount == b.frameRateTableCount &&
                       a.iqTableCount == b.iqTableCount},
        {"extension unit", a.xu == b.xu},
        {"backend", a.backend == b.backend},
    }};
    for (const auto& [name, same] : parts) {
        if (!same)
            return std::string(name);
    }
    for (std::size_t n = 1; n <= kConfigCapacity; ++n) {
        if (!(a.config(n) == b.config(n)))
            return "config " + std::to_string(n);
    }
    for (std::size_t k = 0; k < kTableKindCount; ++k) {
        const auto kind = static_cast<TableKind>(k);
        // Every slot is compared, not just the counted ones, so stray bytes in unused slots are
        // also caught.
        for (std::size_t i = 0; i < TableSlots(kind); ++i) {
            if (!std::ranges::equal(a.table(kind, i).bytes, b.table(kind, i).bytes))
                return "the bytes of " + std::string(kKindNames[k]) + " " + std::to_string(i + 1);
        }
    }
    // Reached only by elimination, since callers pass documents already known to differ and the
    // frame rates are the only part not checked above.
    return "the frame rates";
}

// " kind a -> b" for each kind of table whose count differs.
std::string countChanges(const TimingTableDocument& a, const TimingTableDocument& b) {
    std::string changes;
    for (std::size_t k = 0; k < kTableKindCount; ++k) {
        const auto kind = static_cast<TableKind>(k);
        if (a.tableCount(kind) != b.tableCount(kind))
            changes += " " + std::string(kKindNames[k]) + " " + std::to_string(a.tableCount(kind)) +
                       " -> " + std::to_string(b.tableCount(kind));
    }
    return changes;
}

struct Cycle {
    std::optional<TimingTableDocument> loaded;
    // As saved: the compile works out the header's offsets and ends again and sorts the frame
    // rates.
    std::optional<TimingTableDocument> compiled;
    std::optional<std::string> saved;
};

// The document is shared across calls. ClearAsNew runs only after a successful save, so a failed
// step leaves the document as that step left it. Messages are appended, so both cycles add to one
// list.
Cycle loadAndSave(const std::string& file, const RomVersion& device, TimingTableDocument& document,
                  TimingSubEditors& editors, std::vector<std::string>& messages) {
    RecordingSink sink;
    Cycle cycle;
    if (LoadTimingTableText(file, device, document, sink)) {
        cycle.loaded = document;
        if (CompileTimingTable(document, editors, sink)) {
            cycle.compiled = document;
            cycle.saved = SavedTimingTableText(device, document);
            document.ClearAsNew();
        }
    }
    messages.insert(messages.end(), sink.messages.begin(), sink.messages.end());
    return cycle;
}

// Requires a first cycle that saved, so first.compiled and first.saved are set. Compiled rather
// than loaded is compared, because the compile reworks offsets and sorts frame rates before
// saving.
std::string difference(const Cycle& first, const Cycle& second) {
    if (!second.loaded)
        return "Load File refused the saved file";
    if (!second.saved)
        return "Save All refused the loaded file";
    const auto before = tableTexts(*first.compiled);
    const auto after = tableTexts(*second.loaded);
    // Names are compared before texts so the index pairing in the loop below is valid.
    if (!std::ranges::equal(before, after, {}, &TableText::first, &TableText::first))
        return "the table counts changed:" + countChanges(*first.compiled, *second.loaded);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            return "the " + before[i].first + " text \"" + before[i].second + "\" came back as \"" +
                   after[i].second + "\"";
    }
    const TimingTableDocument saved = withoutFile(*first.compiled);
    const TimingTableDocument readBack = withoutFile(*second.loaded);
    if (!(saved == readBack))
        return "the document read back differs: " + documentDifference(saved, readBack);
    if (*first.saved != *second.saved)
        return "the second Save All wrote another file";
    return {};
}

} // namespace

// A second cycle runs only when the first was accepted. Otherwise fault stays empty and accepted
// is false.
FileRoundTrip RunFileRoundTrip(const std::string& file, const RomVersion& device,
                               TimingTableDocument& document, TimingSubEditors& editors) {
    FileRoundTrip result;
    const Cycle first = loadAndSave(file, device, document, editors, result.messages);
    result.accepted = first.loaded && first.saved;
    if (result.accepted)
        result.fault = difference(
            first, loadAndSave(*first.saved, device, document, editors, result.messages));
    return result;
}

} // namespace tindrel::test
