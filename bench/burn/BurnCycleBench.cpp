// One backup, erase, composition and verify cycle on a Fixed694 camera with instant timing: CPU
// time per cycle and the library calls it takes.
#include "QuietSink.h"
#include "burn/BackupDeviceData.h"
#include "burn/ComposeAndProgram.h"
#include "burn/VerifyImage.h"
#include "device/sim/SimulatedCamera.h"
#include "timing/TimingBackend.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

namespace tindrel {
namespace {


void BM_Fixed694Cycle(benchmark::State& state) {
    CameraProfile profile;
    profile.romVersion = {'6', '9', '4', 'R', '0', 1, 0x20, 5};
    CameraImages images = BlankImages(profile);
    for (std::size_t i = 0; i < images.flash.size(); ++i)
        images.flash[i] = static_cast<std::uint8_t>(i * 7 % 200);
    bench::QuietSink sink;
    auto image = BurnImage::Create(sink);
    // The descriptor data come from a file, as the flash's bytes hold no timing table.
    image->DescriptorFromFile = true;
    ParameterState parameters;
    ReservationBoxes boxes;
    boxes.customSpace = true;
    TimingTableDocument document(TimingBackendOf(BackendClass::Fixed694));
    const ComposeServices services{document, [](const Message&) {}};
    double calls = 0;
    for (auto _ : state) {
        SimulatedCamera camera(profile, images);
        camera.Initialize_DriverInterface();
        const BurnStep step{camera, *image, parameters, boxes, sink};
        if (!BackupDeviceData(step) || !camera.EraseSF() || !ComposeAndProgram(step, services) ||
            !VerifyImage(step))
            throw std::runtime_error("the cycle failed");
        calls = static_cast<double>(camera.calls().size());
    }
    state.counters["library_calls"] = calls;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 0x10000);
}
BENCHMARK(BM_Fixed694Cycle)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tindrel
