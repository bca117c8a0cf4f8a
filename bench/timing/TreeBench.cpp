#include "device/sim/SimulatedCamera.h"
#include "dialog/ScriptedHost.h"
#include "qt/QtHost.h"
#include "timing/editor/TimingTableDlg.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace tindrel {
namespace {

constexpr std::size_t kFull = 255; // counts and config numbers are stored in one byte

// A document at its capacities: three formats at both speeds, every resolution and frame-rate
// slot a count can reach in use, every still; config numbers run round 1..255.
std::unique_ptr<TimingTableDocument> FullDocument() {
    auto document = std::make_unique<TimingTableDocument>(TimingBackend::Fixed694);
    std::size_t number = 0;
    auto next = [&] { return static_cast<std::uint8_t>(number++ % kFull + 1); };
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
                for (std::size_t k = 0; k < kFull; ++k)
                    entries[k] = {static_cast<std::uint16_t>(0x516 + k), next()};
                format.stillConfig[r - 1] = next();
            }
        }
    }
    return document;
}

template <typename Host> void Settle(Host&) {}
template <> void Settle(QtHost&) {
    QCoreApplication::processEvents();
}

// Builds the editor's tree of a full document on a host.
template <typename Host> void BuildTree(benchmark::State& state) {
    const auto document = FullDocument();
    SimulatedCamera camera{CameraProfile{}, BlankImages(CameraProfile{})};
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<Host>();
        DocumentEditorWindows windows(*document);
        state.ResumeTiming();
        auto dialog = std::make_unique<CTimingTableDlg>(*host, *document, camera, windows);
        host->createWindow(*dialog);
        Settle(*host);
        state.PauseTiming();
        dialog.reset();
        host.reset();
        state.ResumeTiming();
    }
}

// One edit to a config shown in the tree (a new output width), then the refresh after its save.
template <typename Host> void EditAndRefresh(benchmark::State& state) {
    const auto document = FullDocument();
    SimulatedCamera camera{CameraProfile{}, BlankImages(CameraProfile{})};
    Host host;
    DocumentEditorWindows windows(*document);
    CTimingTableDlg dialog(host, *document, camera, windows);
    host.createWindow(dialog);
    Settle(host);
    std::uint16_t width = 700;
    for (auto _ : state) {
        document->config(kFull).outputWidth = ++width;
        dialog.configSaved(kFull);
        Settle(host);
    }
}

BENCHMARK_TEMPLATE(BuildTree, ScriptedHost)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BuildTree, QtHost)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(EditAndRefresh, ScriptedHost)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(EditAndRefresh, QtHost)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tindrel

// The Qt host needs an application object; the offscreen platform unless another is chosen.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
