/*
 * Times the sensor table text path on one generated text: compiling it alone, and the whole
 * preparation for a burn on a Fixed471. Both report input bytes per second, so the two figures
 * compare directly.
 */
#include "QuietSink.h"
#include "sources/SensorTableFile.h"
#include "sources/SensorTableLayout.h"
#include "sources/SensorText.h"

#include <benchmark/benchmark.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace tindrel {
namespace {


// The generator stops at the first table that brings the text to kTextSize - 0x200 or more, so the
// text can overshoot that mark by up to one table.
constexpr std::size_t kTextSize = 1 << 20;

// About 1 MB of sensor table text as the line writes them: register writes with comments of
// every kind, an XU block and a defect section, compiling to less than the sensor area.
const std::vector<std::uint8_t>& largeText() {
    // Built on first call, before either timing loop starts, and shared by both benchmarks.
    static const std::vector<std::uint8_t> bytes = [] {
        std::string text = "// sensor initial tables\r\n# XU Information\r\n0x01, 0x02, 0x03\r\n"
                           "#SW_ISP_IQ_Setting\r\n";
        std::size_t table = 0;
        while (text.size() < kTextSize - 0x200) {
            text +=
                "/* table " + std::to_string(++table) + ": the sensor's analog front end */\r\n";
            for (int line = 0; line < 40; ++line) {
                text += "0x0030, 0x1234, ; write the analog gain register with the value the "
                        "module's calibration asks for\r\n";
                text += "# start of a register group that sets the sensor's timing\r\n";
                text += "/* the next group waits for the sensor's PLL to lock */\r\n";
            }
            text += "0xff, 0xff, 0xff, 0xff,\r\n";
        }
        text += "[DefectPixel]\r\n0x00, 0x00, 0x12, 0x34, 0x77, 0xff, 0xff, 0xff, 0xff,\r\n";
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }();
    return bytes;
}

void BM_CompileSensorText(benchmark::State& state) {
    const auto& text = largeText();
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        // The 1 MB copy is inside the timed loop; each pass hands the compiler a fresh buffer
        // holding the same text.
        buffer = text;
        if (!CompileSensorText(buffer).status)
            state.SkipWithError("compile failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    // Throughput counts the source text, not the compiled output.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The whole preparation of a burn: compile, then the directory form over the sensor area.
void BM_PrepareSensorTable(benchmark::State& state) {
    const auto& text = largeText();
    bench::QuietSink sink;
    SensorTableRequest request;
    request.backend = BackendClass::Fixed471;
    // The base is the sensor table address of the chosen backend.
    request.base = SensorTableAddress(request.backend);
    for (auto _ : state) {
        // A failure marks the run as errored instead of throwing.
        const auto table = PrepareSensorTable(text, true, "bench.txt", request, nullptr, sink);
        if (!table)
            state.SkipWithError("preparation failed");
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_CompileSensorText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareSensorTable)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tindrel
