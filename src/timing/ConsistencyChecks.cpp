#include "timing/ConsistencyChecks.h"

#include <algorithm>
#include <array>
#include <string>

namespace tindrel {
namespace {

std::string numbered(const char* pattern, std::size_t number) {
    std::string text(pattern);
    const std::size_t at = text.find("%d");
    return text.replace(at, 2, std::to_string(number));
}

std::string saveQuestion(SubEditorKind editor, std::size_t number, std::string_view caption,
                         TimingBackend backend) {
    switch (editor) {
    case SubEditorKind::Config:
        if (!caption.empty())
            return "Save Changes to Config (" + std::string(caption) + ") ?";
        return numbered("Save Changes to Config %d ?", number);
    case SubEditorKind::Asic:
        return "Save Changes to ASIC Settings & Common Head/Tail ?";
    case SubEditorKind::Xu:
        return "Save Changes to XU Edit ?";
    case SubEditorKind::InitialTable:
        return numbered(backend == TimingBackend::Fixed583
                            ? "Save Changes to Initial & IQ Table %d ?"
                            : "Save Changes to Initial Table %d ?",
                        number);
    case SubEditorKind::FrameRateTable:
        break;
    }
    return numbered("Save Changes to Frame Rate Table %d ?", number);
}

// Reports a failed check through the sink; the checks stop at the first.
class CheckReport {
public:
    explicit CheckReport(MessageSink& sink) : sink_(sink) {}
    bool fail(const std::string& text) {
        sink_.message(text);
        return false;
    }

private:
    MessageSink& sink_;
};

std::string place(const char* speedName, std::size_t format) {
    return std::string(speedName) + " => Format " + std::to_string(format);
}

// 1-based position of the first entry matching `zero`, 0 when none.
template <typename Range, typename Pred> std::size_t firstMatch(const Range& range, Pred zero) {
    const auto it = std::ranges::find_if(range, zero);
    return it == range.end() ? 0 : static_cast<std::size_t>(it - range.begin()) + 1;
}

// Some but not all of `range` match `zero`, or one that matches breaks `alone`.
template <typename Range, typename Pred, typename Alone>
bool partlyZero(const Range& range, Pred zero, Alone alone) {
    const auto zeros = static_cast<std::size_t>(std::ranges::count_if(range, zero));
    const bool mixed = zeros > 0 && zeros < std::ranges::size(range);
    return mixed || std::ranges::any_of(range, [&](const auto& e) { return zero(e) && alone(e); });
}

bool checkResolution(const TimingTableDocument& document, Speed speed, const char* speedName,
                     std::size_t format, std::size_t resolution, CheckReport& report) {
    const std::string where =
        place(speedName, format) + " => Resolution " + std::to_string(resolution);
    const auto rates = document.frameRates(speed, format, resolution);
    if (rates.empty())
        return report.fail(where + " => Number of Frame Rate is 0 !!");
    auto noInterval = [](const FrameRateEntry& e) { return e.interval == 0; };
    auto noConfig = [](const FrameRateEntry& e) { return e.config == 0; };
    if (partlyZero(rates, noInterval, [](const FrameRateEntry& e) { return e.config != 0; }))
        return report.fail(where + " => Frame Rate " +
                           std::to_string(firstMatch(rates, noInterval)) +
                           " => Frame Rate is 0 !!");
    if (partlyZero(rates, noConfig, [](const FrameRateEntry& e) { return e.interval != 0; }))
        return report.fail(where + " => Frame Rate " + std::to_string(firstMatch(rates, noConfig)) +
                           " => Config(Video) is 0 !!");
    return true;
}

bool checkStructure(const TimingTableDocument& document, CheckReport& report) {
    constexpr std::array<const char*, kSpeedCount> kSpeedNames{"High Speed", "Full Speed"};
    for (std::size_t s = 0; s < kSpeedCount; ++s) {
        const auto speed = static_cast<Speed>(s);
        const SpeedBlock& block = document.speed(speed);
        if (block.formatCount == 0)
            return report.fail(std::string(kSpeedNames[s]) + " => Number of Format is 0 !!");
        for (std::size_t p = 1; p <= std::min<std::size_t>(block.formatCount, kFormatsPerSpeed);
             ++p) {
            const FormatBlock& format = document.format(speed, p);
            if (format.videoCount == 0)
                return report.fail(place(kSpeedNames[s], p) + " => Number of Resolution is 0 !!");
            for (std::size_t r = 1; r <= format.videoCount; ++r) {
                if (!checkResolution(document, speed, kSpeedNames[s], p, r, report))
                    return false;
            }
            const auto stills = std::span(format.stillConfig).first(format.stillCount);
            auto noConfig = [](std::uint8_t c) { return c == 0; };
            if (partlyZero(stills, noConfig, [](std::uint8_t) { return false; }))
                return report.fail(place(kSpeedNames[s], p) + " => Resolution " +
                                   std::to_string(firstMatch(stills, noConfig)) +
                                   " => Config(Still) is 0 !!");
        }
    }
    return true;
}

bool checkConfigs(const TimingTableDocument& document, CheckReport& report) {
    for (std::size_t n = 1; n <= kConfigCapacity; ++n) {
        const ConfigRecord& config = document.config(n);
        if (config.formatIndex == 0)
            continue;
        if (config.initialTable == 0)
            return report.fail(numbered("Config %d => Initial Table Index Error !!", n));
        if (config.frameRateTable == 0)
            return report.fail(numbered("Config %d => Frame Rate Table Index Error !!", n));
        if (config.frameSizeHs == 0 && config.frameSizeFs == 0)
            return report.fail(numbered("Config %d => Frame Size is 0 !!", n));
    }
    return true;
}

struct UnusedTableRow {
    TableKind kind;
    std::uint8_t ConfigRecord::*field;
    const char* question;
};
constexpr std::array<UnusedTableRow, 2> kUnusedTableRows{{
    {TableKind::Initial, &ConfigRecord::initialTable,
     "Some Initial Table Is Not Used !\r\nClick OK To Delete Them !"},
    {TableKind::FrameRate, &ConfigRecord::frameRateTable,
     "Some Frame Rate Table Is Not Used !\r\nClick OK To Delete Them !"},
}};

bool removeUnusedTables(const TimingTableDocument& document, TimingSubEditors& editors,
                        MessageSink& sink) {
    for (const UnusedTableRow& row : kUnusedTableRows) {
        std::size_t largest = 0;
        for (std::size_t n = 1; n <= kConfigCapacity; ++n)
            largest = std::max<std::size_t>(largest, document.config(n).*row.field);
        const std::size_t count = document.tableCount(row.kind);
        if (count <= largest)
            continue;
        if (sink.ask(row.question, Buttons::OkCancel) == Answer::Cancel)
            return false;
        for (std::size_t number = count; number > largest; --number)
            editors.deleteTable(row.kind, number);
    }
    return true;
}

} // namespace

bool AskSaveChanges(TimingSubEditors& editors, SubEditorKind editor, std::size_t number,
                    std::string_view caption, TimingBackend backend, MessageSink& sink) {
    if (!editors.hasUnsavedChanges(editor))
        return true;
    const Answer answer =
        sink.ask(saveQuestion(editor, number, caption, backend), Buttons::YesNoCancel);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes && !editors.save(editor))
        return false;
    editors.clearUnsavedChanges(editor);
    return true;
}

bool CheckBeforeCompile(TimingTableDocument& document, TimingSubEditors& editors,
                        MessageSink& sink) {
    constexpr std::array<SubEditorKind, 5> kEditors{SubEditorKind::Config, SubEditorKind::Asic,
                                                    SubEditorKind::Xu, SubEditorKind::InitialTable,
                                                    SubEditorKind::FrameRateTable};
    const std::string caption = editors.configCaption();
    for (SubEditorKind editor : kEditors) {
        const std::string_view itemCaption =
            editor == SubEditorKind::Config ? std::string_view(caption) : std::string_view();
        if (!AskSaveChanges(editors, editor, editors.currentNumber(editor), itemCaption,
                            document.backend, sink))
            return false;
    }
    CheckReport report(sink);
    if (!checkStructure(document, report) || !checkConfigs(document, report))
        return false;
    if (!removeUnusedTables(document, editors, sink))
        return false;
    return editors.ownCheck(SubEditorKind::Asic) && editors.ownCheck(SubEditorKind::Xu);
}

} // namespace tindrel
