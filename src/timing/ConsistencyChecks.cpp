/*
 * Guards a compile of the timing table document. First, each sub-editor with unsaved changes is
 * asked whether to save. Next, the speed, format, resolution and still tree and the used configs
 * are checked, stopping at the first failure, which is reported through the sink. After that,
 * tables numbered above every config's reference are offered for deletion. Last come the ASIC and
 * XU editors' own checks. Any Cancel or failed step returns false and skips the rest.
 */
#include "timing/ConsistencyChecks.h"

#include "timing/TimingMessages.h"

#include <algorithm>
#include <array>
#include <string>

namespace tindrel {
namespace {

// The Config question names the tree caption when there is one, else the config number. The
// Fixed583 backend's initial table question also covers the IQ table. FrameRateTable, and any
// value outside the listed cases, falls through to the frame-rate question after the switch.
Message saveQuestion(SubEditorKind editor, std::size_t number, std::string_view caption,
                     TimingBackend backend) {
    switch (editor) {
    case SubEditorKind::Config:
        if (!caption.empty())
            return MessageOf(TimingMessage::SaveConfigCaption, {caption});
        return MessageOf(TimingMessage::SaveConfig, {number});
    case SubEditorKind::Asic:
        return MessageOf(TimingMessage::SaveAsic);
    case SubEditorKind::Xu:
        return MessageOf(TimingMessage::SaveXu);
    case SubEditorKind::InitialTable:
        return MessageOf(backend == TimingBackend::Fixed583 ? TimingMessage::SaveInitialAndIqTable
                                                            : TimingMessage::SaveInitialTable,
                         {number});
    case SubEditorKind::FrameRateTable:
        break;
    }
    return MessageOf(TimingMessage::SaveFrameRateTable, {number});
}

// Reports a failed check through the sink; the checks stop at the first.
class CheckReport {
public:
    explicit CheckReport(MessageSink& sink) : sink_(sink) {}
    // Returning false lets a check end with `return report.fail(...)`.
    bool fail(const Message& message) {
        sink_.message(message);
        return false;
    }

private:
    MessageSink& sink_;
};

// 1-based position of the first entry matching `zero`, 0 when none.
template <typename Range, typename Pred> std::size_t firstMatch(const Range& range, Pred zero) {
    // For entries {5, 0, 0}, the first match is at index 1, so this gives 2.
    const auto it = std::ranges::find_if(range, zero);
    return it == range.end() ? 0 : static_cast<std::size_t>(it - range.begin()) + 1;
}

// Some but not all of `range` match `zero`, or one that matches breaks `alone`.
template <typename Range, typename Pred, typename Alone>
bool partlyZero(const Range& range, Pred zero, Alone alone) {
    // If every entry matches, the range is not mixed. A resolution whose entries all have interval
    // 0 and config 0 passes, but a lone entry with interval 0 and config 3 fails through `alone`.
    const auto zeros = static_cast<std::size_t>(std::ranges::count_if(range, zero));
    const bool mixed = zeros > 0 && zeros < std::ranges::size(range);
    return mixed || std::ranges::any_of(range, [&](const auto& e) { return zero(e) && alone(e); });
}

bool checkResolution(const TimingTableDocument& document, Speed speed, std::string_view speedName,
                     std::size_t format, std::size_t resolution, CheckReport& report) {
    const auto rates = document.frameRates(speed, format, resolution);
    // A resolution with no frame-rate entries fails before any zero test.
    if (rates.empty())
        return report.fail(MessageOf(TimingMessage::NoFrameRate, {speedName, format, resolution}));
    auto noInterval = [](const FrameRateEntry& e) { return e.interval == 0; };
    auto noConfig = [](const FrameRateEntry& e) { return e.config == 0; };
    if (partlyZero(rates, noInterval, [](const FrameRateEntry& e) { return e.config != 0; }))
        return report.fail(
            MessageOf(TimingMessage::FrameRateZero,
                      {speedName, format, resolution, firstMatch(rates, noInterval)}));
    if (partlyZero(rates, noConfig, [](const FrameRateEntry& e) { return e.interval != 0; }))
        return report.fail(MessageOf(TimingMessage::VideoConfigZero,
                                     {speedName, format, resolution, firstMatch(rates, noConfig)}));
    return true;
}

bool checkStructure(const TimingTableDocument& document, CheckReport& report) {
    // The names are indexed by the same s that is cast to Speed, so their order must follow that
    // enum.
    constexpr std::array<std::string_view, kSpeedCount> kSpeedNames{"High Speed", "Full Speed"};
    for (std::size_t s = 0; s < kSpeedCount; ++s) {
        const auto speed = static_cast<Speed>(s);
        const SpeedBlock& block = document.speed(speed);
        if (block.formatCount == 0)
            return report.fail(MessageOf(TimingMessage::NoFormat, {kSpeedNames[s]}));
        // The format count is clamped to the per-speed capacity before the formats are read.
        for (std::size_t p = 1; p <= std::min<std::size_t>(block.formatCount, kFormatsPerSpeed);
             ++p) {
            const FormatBlock& format = document.format(speed, p);
            if (format.videoCount == 0)
                return report.fail(MessageOf(TimingMessage::NoResolution, {kSpeedNames[s], p}));
            for (std::size_t r = 1; r <= format.videoCount; ++r) {
                if (!checkResolution(document, speed, kSpeedNames[s], p, r, report))
                    return false;
            }
            // stillCount must not exceed the size of stillConfig for this span to stay in range.
            const auto stills = std::span(format.stillConfig).first(format.stillCount);
            auto noConfig = [](std::uint8_t c) { return c == 0; };
            // `alone` never holds for stills, so only a mix of zero and nonzero still configs
            // fails. All zeros pass.
            if (partlyZero(stills, noConfig, [](std::uint8_t) { return false; }))
                return report.fail(MessageOf(TimingMessage::StillConfigZero,
                                             {kSpeedNames[s], p, firstMatch(stills, noConfig)}));
        }
    }
    return true;
}

bool checkConfigs(const TimingTableDocument& document, CheckReport& report) {
    // A config with formatIndex 0 counts as unused, and none of its fields are checked.
    for (std::size_t n = 1; n <= kConfigCapacity; ++n) {
        const ConfigRecord& config = document.config(n);
        if (config.formatIndex == 0)
            continue;
        if (config.initialTable == 0)
            return report.fail(MessageOf(TimingMessage::InitialTableIndexError, {n}));
        if (config.frameRateTable == 0)
            return report.fail(MessageOf(TimingMessage::FrameRateTableIndexError, {n}));
        // One nonzero frame size, high speed or full speed, is enough.
        if (config.frameSizeHs == 0 && config.frameSizeFs == 0)
            return report.fail(MessageOf(TimingMessage::FrameSizeZero, {n}));
    }
    return true;
}

// Pairs a table kind with the config field that refers to it and the question asked before
// deleting its unreferenced tables.
struct UnusedTableRow {
    TableKind kind;
    std::uint8_t ConfigRecord::*field;
    TimingMessage question;
};
constexpr std::array<UnusedTableRow, 2> kUnusedTableRows{{
    {TableKind::Initial, &ConfigRecord::initialTable, TimingMessage::UnusedInitialTables},
    {TableKind::FrameRate, &ConfigRecord::frameRateTable, TimingMessage::UnusedFrameRateTables},
}};

bool removeUnusedTables(const TimingTableDocument& document, TimingSubEditors& editors,
                        MessageSink& sink) {
    for (const UnusedTableRow& row : kUnusedTableRows) {
        std::size_t largest = 0;
        // Every config slot is scanned, including unused ones whose formatIndex is 0, so their
        // table numbers also keep tables alive.
        for (std::size_t n = 1; n <= kConfigCapacity; ++n)
            largest = std::max<std::size_t>(largest, document.config(n).*row.field);
        const std::size_t count = document.tableCount(row.kind);
        if (count <= largest)
            continue;
        if (sink.ask(MessageOf(row.question), Buttons::OkCancel) == Answer::Cancel)
            return false;
        // Only tables above the largest reference are removed, from the highest down. With 5
        // tables and references up to 3, tables 5 and then 4 go. An unreferenced table numbered
        // below 3 stays.
        for (std::size_t number = count; number > largest; --number)
            editors.deleteTable(row.kind, number);
    }
    return true;
}

} // namespace

// Without unsaved changes, nothing is asked. No clears the flag without saving. Yes clears it only
// after a successful save, and a failed save stops with the flag kept.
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
    // The caption is read once and passed only to the Config question. Every other editor gets an
    // empty caption.
    const std::string caption = editors.configCaption();
    for (SubEditorKind editor : kEditors) {
        const std::string_view itemCaption =
            editor == SubEditorKind::Config ? std::string_view(caption) : std::string_view();
        if (!AskSaveChanges(editors, editor, editors.currentNumber(editor), itemCaption,
                            document.backend, sink))
            return false;
    }
    CheckReport report(sink);
    // Short-circuit evaluation means the configs are checked only after the structure passes.
    if (!checkStructure(document, report) || !checkConfigs(document, report))
        return false;
    if (!removeUnusedTables(document, editors, sink))
        return false;
    // The XU check runs only when the ASIC check passes.
    return editors.ownCheck(SubEditorKind::Asic) && editors.ownCheck(SubEditorKind::Xu);
}

} // namespace tindrel
