// One full GO pass (ERASE, CHECK, PROG, VERIFY, CRC16) on a Fixed694 camera whose flash is full.
// With realistic timing the pass's wall time stands beside the device time the simulator modelled
// for the same requests, and "overhead" is the share of the wall time the tool spent itself; with
// instant timing the CPU time per pass is the tool's alone.
#include "device/sim/SimulatedCamera.h"
#include "run/BurnWorker.h"
#include "timing/TimingBackend.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace tindrel {
namespace {

using namespace std::chrono_literals;

// Sleeps as the realistic camera asks and adds up what it was asked for.
class ModelledWaiter final : public Waiter {
public:
    void wait(std::chrono::microseconds duration) override {
        modelled += duration;
        std::this_thread::sleep_for(duration);
    }
    std::chrono::microseconds modelled{0};
};

// Reports nothing; the pass's own work is what is measured.
class QuietObserver final : public BurnObserver {
public:
    void message(const Message&) override {}
    Answer ask(const Message&, Buttons) override { return Answer::Ok; }
    void caption(RunCaption, const std::string&) override {}
    void windowEnabled(bool) override {}
    void startButtonsEnabled(bool) override {}
    void progressRange(int, int, int) override {}
    void progressPosition(int) override {}
    void progressStep() override {}
    void sensorSourceReset() override {}
    void passFailed(PassPart) override {}
    void notice(const Message&) override {}
};

CameraImages FullFlash(const CameraProfile& profile) {
    CameraImages images = BlankImages(profile);
    for (std::size_t i = 0; i < images.flash.size(); ++i)
        images.flash[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    for (std::size_t slot = 1; slot <= 5; ++slot) {
        images.flash[0xC000 + 64 * slot] = 0x0A;
        images.flash[0xC000 + 64 * slot + 1] = 0x03;
    }
    return images;
}

// The program's state at start-up, with the descriptor data given as a file.
ModelState StartUpState(const CameraImages& images, QuietObserver& observer) {
    ModelState state;
    state.image = BurnImage::Create(observer);
    RomVersion version;
    version.bytes = CameraProfile{}.romVersion;
    state.timingDocument = std::make_unique<TimingTableDocument>(TimingBackendFromRom(version));
    state.image->DescriptorFromFile = true;
    state.image->section(SectionId::Descriptor)
        .write(0, std::span(images.flash).subspan(0xD000, 0x1000));
    return state;
}

BurnOptions PassOptions() {
    BurnOptions options;
    options.autoReset = false;
    return options;
}

void BM_Fixed694PassRealistic(benchmark::State& bench) {
    CameraProfile profile;
    profile.timing = SimTiming::Realistic;
    const CameraImages images = FullFlash(profile);
    const BurnOptions options = PassOptions();
    std::chrono::microseconds modelled{0};
    std::chrono::duration<double> wall{0};
    for (auto _ : bench) {
        bench.PauseTiming();
        QuietObserver observer;
        ModelState state = StartUpState(images, observer);
        ModelledWaiter waiter;
        SimulatedCamera camera(profile, images, waiter);
        bench.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!BurnWorker({camera, state, options, observer}))
            bench.SkipWithError("the pass failed");
        wall += std::chrono::steady_clock::now() - start;
        modelled += waiter.modelled;
    }
    const double device = std::chrono::duration<double>(modelled).count();
    bench.counters["device_s"] = benchmark::Counter(device, benchmark::Counter::kAvgIterations);
    bench.counters["wall_s"] = benchmark::Counter(wall.count(), benchmark::Counter::kAvgIterations);
    bench.counters["overhead_pct"] =
        wall.count() > 0 ? 100.0 * (wall.count() - device) / wall.count() : 0.0;
}
BENCHMARK(BM_Fixed694PassRealistic)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Fixed694PassInstant(benchmark::State& bench) {
    const CameraProfile profile;
    const CameraImages images = FullFlash(profile);
    const BurnOptions options = PassOptions();
    for (auto _ : bench) {
        bench.PauseTiming();
        QuietObserver observer;
        ModelState state = StartUpState(images, observer);
        SimulatedCamera camera(profile, images);
        bench.ResumeTiming();
        if (!BurnWorker({camera, state, options, observer}))
            bench.SkipWithError("the pass failed");
    }
}
BENCHMARK(BM_Fixed694PassInstant)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tindrel
