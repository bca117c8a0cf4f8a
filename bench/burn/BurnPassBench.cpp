// One full GO pass (ERASE, CHECK, PROG, VERIFY, CRC16) per backend on a camera whose storage holds
// data, with the program's state as start-up leaves it for that camera. With instant timing the
// CPU time per pass (all of the process's threads) is the tool's alone; with realistic timing the
// pass's wall time stands beside the device time the simulator modelled for the same requests,
// and "overhead_pct" is the time the tool spent itself as a share of the device time. Each pass
// also reports the library calls it made and the bytes it read from and wrote to the camera's
// storage.
#include "device/sim/SimulatedCamera.h"
#include "image/StorageLayout.h"
#include "model/CameraStart.h"
#include "params/CompactBlock.h"
#include "run/BurnWorker.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace tindrel {
namespace {

namespace fs = std::filesystem;

struct PassCase {
    const char* name;
    RomVersionBytes version;
    MemoryKind memory;
};

const PassCase kCases[] = {
    {"Fixed694", test::kFixed694, MemoryKind::SerialFlash},
    {"Fixed583", test::kFixed583, MemoryKind::SerialFlash},
    {"Fixed471", test::kFixed471, MemoryKind::SerialFlash},
    {"Fixed2048", test::kFixed2048, MemoryKind::SerialFlash},
    {"CompactAe", test::kCompactAe, MemoryKind::SerialFlash},
    {"CompactVideo", test::kCompactVideo, MemoryKind::SerialFlash},
    {"CompactAeEeprom", test::kCompactAe, MemoryKind::Eeprom},
};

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

// A working folder of the benchmark's own for the recovery copies and the run log.
class WorkFolder {
public:
    WorkFolder()
        : path_(fs::temp_directory_path() / ("tindrel-pass-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

RomVersion VersionOf(const PassCase& c) {
    RomVersion version;
    version.bytes = c.version;
    return version;
}

CameraProfile ProfileOf(const PassCase& c, SimTiming timing) {
    CameraProfile profile;
    profile.romVersion = c.version;
    profile.memory = c.memory;
    profile.timing = timing;
    if (c.memory == MemoryKind::Eeprom)
        profile.eepromSize = 512;
    return profile;
}

// A compact camera holds its block, sensor table and ROM code; a fixed one a different byte at
// most addresses and valid string slots.
CameraImages StoredImages(const PassCase& c, const CameraProfile& profile) {
    CameraImages images = BlankImages(profile);
    const RomVersion version = VersionOf(c);
    if (IsCompactBackend(version)) {
        const bool video = ClassifyBackend(version) == BackendClass::CompactVideo;
        test::FillCompact(video, c.memory == MemoryKind::Eeprom ? images.eeprom : images.flash);
        return images;
    }
    images.flash = test::Pattern(images.flash.size());
    const std::uint32_t parameters = SerialFlashLayout(version).at(StorageArea::Parameters).address;
    for (std::size_t slot = 1; slot <= 5; ++slot) {
        images.flash.at(parameters + 64 * slot) = 0x0A;
        images.flash.at(parameters + 64 * slot + 1) = 0x03;
    }
    return images;
}

// The program's state as start-up leaves it for the camera; on the timing-table backends the
// descriptor data come from a file holding what the camera holds.
ModelState StartUpState(const PassCase& c, const CameraImages& images, QuietObserver& observer) {
    ModelState state;
    state.image = BurnImage::Create(observer);
    const RomVersion version = VersionOf(c);
    StartModelForCamera(state, version);
    if (IsTimingBackend(ClassifyBackend(version))) {
        const auto area = SerialFlashLayout(version).at(StorageArea::Descriptor);
        state.image->DescriptorFromFile = true;
        state.image->section(SectionId::Descriptor)
            .write(0, std::span(images.flash).subspan(area.address, area.length));
    }
    return state;
}

// The camera's traffic of one pass: its library calls and the storage bytes read and written.
void CountTraffic(benchmark::State& bench, const SimulatedCamera& camera) {
    double read = 0;
    double written = 0;
    for (const LibraryCall& call : camera.calls()) {
        if (call.function != "ReqToDriver")
            continue;
        const auto request = call.arguments.at(0);
        const auto length = static_cast<double>(call.arguments.at(2));
        if (request == request::ReadSerialFlash || request == request::ReadEeprom)
            read += length;
        else if (request == request::WriteSerialFlash || request == request::WriteEeprom)
            written += length;
    }
    bench.counters["library_calls"] = static_cast<double>(camera.calls().size());
    bench.counters["bytes_read"] = read;
    bench.counters["bytes_written"] = written;
}

BurnOptions PassOptions(const WorkFolder& work) {
    BurnOptions options;
    options.autoReset = false;
    options.workingFolder = work.path();
    return options;
}

void PassInstant(benchmark::State& bench, const PassCase& c) {
    const WorkFolder work;
    const CameraProfile profile = ProfileOf(c, SimTiming::Instant);
    const CameraImages images = StoredImages(c, profile);
    const BurnOptions options = PassOptions(work);
    std::unique_ptr<SimulatedCamera> camera;
    for (auto _ : bench) {
        bench.PauseTiming();
        QuietObserver observer;
        ModelState state = StartUpState(c, images, observer);
        camera = std::make_unique<SimulatedCamera>(profile, images);
        bench.ResumeTiming();
        if (!BurnWorker({*camera, state, options, observer}))
            bench.SkipWithError("the pass failed");
    }
    CountTraffic(bench, *camera);
}

void PassRealistic(benchmark::State& bench, const PassCase& c) {
    const WorkFolder work;
    const CameraProfile profile = ProfileOf(c, SimTiming::Realistic);
    const CameraImages images = StoredImages(c, profile);
    const BurnOptions options = PassOptions(work);
    std::chrono::microseconds modelled{0};
    std::chrono::duration<double> wall{0};
    std::unique_ptr<SimulatedCamera> camera;
    for (auto _ : bench) {
        bench.PauseTiming();
        QuietObserver observer;
        ModelState state = StartUpState(c, images, observer);
        ModelledWaiter waiter;
        camera = std::make_unique<SimulatedCamera>(profile, images, waiter);
        bench.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!BurnWorker({*camera, state, options, observer}))
            bench.SkipWithError("the pass failed");
        wall += std::chrono::steady_clock::now() - start;
        modelled += waiter.modelled;
        bench.PauseTiming();
        CountTraffic(bench, *camera);
        camera.reset();
        bench.ResumeTiming();
    }
    const double device = std::chrono::duration<double>(modelled).count();
    bench.counters["device_s"] = benchmark::Counter(device, benchmark::Counter::kAvgIterations);
    bench.counters["wall_s"] = benchmark::Counter(wall.count(), benchmark::Counter::kAvgIterations);
    bench.counters["overhead_pct"] = device > 0 ? 100.0 * (wall.count() - device) / device : 0.0;
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const PassCase& c : kCases) {
        benchmark::RegisterBenchmark((std::string("PassInstant/") + c.name).c_str(), PassInstant, c)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark((std::string("PassRealistic/") + c.name).c_str(),
                                     PassRealistic, c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    }
    return true;
}();

} // namespace
} // namespace tindrel
