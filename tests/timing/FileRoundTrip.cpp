#include "FileRoundTrip.h"

#include "support/RecordingSink.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingFile.h"

#include <array>
#include <optional>

namespace tindrel::test {
namespace {

constexpr std::array<std::string_view, kTableKindCount> kKindNames{
    "sensor power control", "power down sequence", "common head", "common tail", "initial", "IQ",
    "frame rate",
};

// Every command table text of the document, named.
std::vector<std::pair<std::string, std::string>> tableTexts(const TimingTableDocument& document) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (std::size_t k = 0; k < kTableKindCount; ++k) {
        const auto kind = static_cast<TableKind>(k);
        for (std::size_t i = 0; i < document.tableCount(kind); ++i)
            texts.emplace_back(std::string(kKindNames[k]) + " " + std::to_string(i + 1),
                               document.table(kind, i).text);
    }
    return texts;
}

// The document as read, without the file's texts it was read from.
TimingTableDocument withoutFile(const TimingTableDocument& document) {
    TimingTableDocument copy = document;
    copy.composite = {};
    return copy;
}

struct Cycle {
    std::optional<TimingTableDocument> loaded;
    std::optional<std::string> saved;
};

Cycle loadAndSave(const std::string& file, const RomVersion& device, TimingTableDocument& document,
                  TimingSubEditors& editors, std::vector<std::string>& messages) {
    RecordingSink sink;
    Cycle cycle;
    if (LoadTimingTableText(file, device, document, sink)) {
        cycle.loaded = document;
        if (CompileTimingTable(document, editors, sink)) {
            cycle.saved = SavedTimingTableText(device, document);
            document.ClearAsNew();
        }
    }
    messages.insert(messages.end(), sink.messages.begin(), sink.messages.end());
    return cycle;
}

std::string difference(const Cycle& first, const Cycle& second) {
    if (!second.loaded)
        return "Load File refused the saved file";
    if (!second.saved)
        return "Save All refused the loaded file";
    const auto before = tableTexts(*first.loaded);
    const auto after = tableTexts(*second.loaded);
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before[i] != after[i])
            return "the " + before[i].first + " text \"" + before[i].second + "\" came back as \"" +
                   after[i].second + "\"";
    }
    if (before.size() != after.size())
        return "the table counts changed";
    if (!(withoutFile(*first.loaded) == withoutFile(*second.loaded)))
        return "the document read back differs";
    if (*first.saved != *second.saved)
        return "the second Save All wrote another file";
    return {};
}

} // namespace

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
