/*
 * Times the timing table editor's tree on the scripted host and on the Qt host, over two documents
 * chosen by the benchmark's argument: one with every count at its one-byte maximum, one with each
 * config placed once. BuildTree times creating the dialog and its window; EditAndRefresh times one
 * config save and the tree refresh that follows, on a window already up. After each timed step the
 * Qt host drains its event queue, so deferred work falls inside the timing.
 */
#include "device/sim/SimulatedCamera.h"
#include "dialog/ScriptedHost.h"
#include "qt/QtHost.h"
#include "ui/timing/TimingTableDlg.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace tindrel {
namespace {

constexpr std::size_t kFull = 255; // counts and config numbers are stored in one byte

// Every slot a count can reach in use: three formats at both speeds, 255 resolutions of 255
// frame rates and 255 stills each (392,000 items); config numbers run round 1..255.
std::unique_ptr<TimingTableDocument> EverySlotDocument() {
    auto document = std::make_unique<TimingTableDocument>(TimingBackend::Fixed694);
    std::size_t number = 0;
    // Yields 1, 2, …, 255, then 1 again: the 256th call returns 1.
    auto next = [&] { return static_cast<std::uint8_t>(number++ % kFull + 1); };
    // All 255 configs exist, with widths 161 to 415, so no two share a width.
    for (std::size_t n = 1; n <= kFull; ++n) {
        ConfigRecord& config = document->config(n);
        config.formatIndex = 1;
        config.outputWidth = static_cast<std::uint16_t>(160 + n);
        config.outputHeight = 120;
    }
    document->configCount = kFull;
    for (Speed speed : {Speed::High, Speed::Full}) {
        SpeedBlock& block = document->speed(speed);
        block.formatCount = 3;
        block.formatIndexOf = {1, 2, 3};
        for (std::size_t p = 1; p <= 3; ++p) {
            FormatBlock& format = document->format(speed, p);
            format.videoCount = kFull;
            format.stillCount = kFull;
            for (std::size_t r = 1; r <= kFull; ++r) {
                format.frameRateCount[r - 1] = kFull;
                auto entries = document->frameRateSlots(speed, p, r);
                // 6 format blocks × 255 resolutions × 255 rates give 390,150 rate items, plus
                // 1,530 stills.
                for (std::size_t k = 0; k < kFull; ++k)
                    entries[k] = {static_cast<std::uint16_t>(0x516 + k), next()};
                // The still draws from the same counter: at High Speed format 1 resolution 1, the
                // 255 rates use configs 1..255 and the still wraps to 1.
                format.stillConfig[r - 1] = next();
            }
        }
    }
    return document;
}

// Every config a place can name in use, once each in tree order: three formats at both speeds,
// each with seven resolutions of five frame rates and seven stills (252 configs, 276 items).
std::unique_ptr<TimingTableDocument> EveryConfigDocument() {
    auto document = std::make_unique<TimingTableDocument>(TimingBackend::Fixed694);
    constexpr std::size_t kResolutions = 7;
    constexpr std::size_t kRates = 5;
    std::size_t number = 0;
    // Creates the next config for a place and returns its number; resolution r gets 160r × 120r,
    // so 7 gives 1120 × 840.
    auto add = [&](std::size_t p, std::size_t r, std::uint16_t interval) {
        ConfigRecord& config = document->config(++number);
        config.formatIndex = static_cast<std::uint8_t>(p);
        config.resolutionIndex = static_cast<std::uint8_t>(r);
        config.frameInterval = interval;
        config.outputWidth = static_cast<std::uint16_t>(160 * r);
        config.outputHeight = static_cast<std::uint16_t>(120 * r);
        return static_cast<std::uint8_t>(number);
    };
    for (Speed speed : {Speed::High, Speed::Full}) {
        SpeedBlock& block = document->speed(speed);
        block.formatCount = 3;
        block.formatIndexOf = {1, 2, 3};
        for (std::size_t p = 1; p <= 3; ++p) {
            FormatBlock& format = document->format(speed, p);
            format.videoCount = kResolutions;
            format.stillCount = kResolutions;
            for (std::size_t r = 1; r <= kResolutions; ++r) {
                format.frameRateCount[r - 1] = kRates;
                auto entries = document->frameRateSlots(speed, p, r);
                for (std::size_t k = 0; k < kRates; ++k) {
                    // Intervals 1302, 1558, 1814, 2070 and 2326 for k = 0..4.
                    const auto interval = static_cast<std::uint16_t>(0x516 + 0x100 * k);
                    entries[k] = {interval, add(p, r, interval)};
                }
            }
            // Stills are numbered after that format's 35 rate configs; 6 blocks × 42 gives 252
            // configs, within one byte.
            for (std::size_t k = 1; k <= kResolutions; ++k)
                format.stillConfig[k - 1] = add(p, k, 0x516);
        }
    }
    document->configCount = number;
    return document;
}

std::unique_ptr<TimingTableDocument> DocumentFor(const benchmark::State& state) {
    return state.range(0) == 0 ? EverySlotDocument() : EveryConfigDocument();
}

template <typename Host> void Settle(Host&) {}
// Runs what the Qt host has queued, so deferred tree work is timed; the scripted host needs
// nothing.
template <> void Settle(QtHost&) {
    QCoreApplication::processEvents();
}

// The first child of an item with the given label.
TreeItemId Child(const Dialog& dialog, TreeItemId parent, const std::string& label) {
    for (TreeItemId item : dialog.treeChildren(1210, parent))
        if (label.empty() || dialog.treeItemText(1210, item) == label)
            return item;
    throw std::logic_error("no tree item " + label);
}

// Builds the editor's tree of a document on a host.
template <typename Host> void BuildTree(benchmark::State& state) {
    const auto document = DocumentFor(state);
    SimulatedCamera camera{CameraProfile{}, BlankImages(CameraProfile{})};
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh host and window set per iteration, outside the timing, so only the dialog's
        // creation is measured.
        auto host = std::make_unique<Host>();
        DocumentEditorWindows windows(*document);
        state.ResumeTiming();
        auto dialog = std::make_unique<CTimingTableDlg>(*host, *document, camera, windows);
        host->createWindow(*dialog);
        Settle(*host);
        state.PauseTiming();
        // The dialog is released before the host it was created on.
        dialog.reset();
        host.reset();
        state.ResumeTiming();
    }
    // The item count comes from one more, untimed build after the loop.
    state.counters["items"] = static_cast<double>([&] {
        Host host;
        DocumentEditorWindows windows(*document);
        CTimingTableDlg dialog(host, *document, camera, windows);
        host.createWindow(dialog);
        return dialog.state(1210).tree.size();
    }());
}

// One edit: the config editor saves the still it was opened on with a new output width; the
// tree is refreshed.
template <typename Host> void EditAndRefresh(benchmark::State& state) {
    const auto document = DocumentFor(state);
    SimulatedCamera camera{CameraProfile{}, BlankImages(CameraProfile{})};
    Host host;
    DocumentEditorWindows windows(*document);
    CTimingTableDlg dialog(host, *document, camera, windows);
    host.createWindow(dialog);
    Settle(host);
    // Walks Timing Table → High Speed → YUY2 → Still → its first child.
    TreeItemId still = Child(dialog, kNoTreeItem, "Timing Table");
    for (const char* label : {"High Speed", "YUY2", "Still", ""})
        still = Child(dialog, still, label);
    dialog.userTreeEvent(1210, EventKind::DoubleClick, still);
    // The still's config: 1 in the every-slot document, 36 in the every-config one, after format
    // 1's 35 rate configs at High Speed.
    const std::size_t config = document->format(Speed::High, 1).stillConfig[0];
    std::uint16_t width = 700;
    for (auto _ : state) {
        // A new width each pass (701, 702, …) so every save changes the label.
        document->config(config).outputWidth = ++width;
        dialog.configSaved(config);
        Settle(host);
    }
    // After the loop the label must show the last width, proving the refresh reached the item.
    if (dialog.treeItemText(1210, still).find(std::to_string(width)) == std::string::npos)
        state.SkipWithError("the still's label did not follow its config");
}

// Argument 0: every slot in use; 1: every config in use.
BENCHMARK_TEMPLATE(BuildTree, ScriptedHost)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BuildTree, QtHost)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(EditAndRefresh, ScriptedHost)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(EditAndRefresh, QtHost)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

} // namespace
} // namespace tindrel
