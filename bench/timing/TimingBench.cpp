/*
 * Times the timing table text path on one large Fixed694 document built in code: turning its
 * compiled text into bytes, reading that text back into a document, and compiling the document.
 * The compiled text is produced once and shared by the first two benchmarks; each benchmark
 * reports bytes per second of the text it handles.
 */
#include "QuietSink.h"
#include "timing/StreamLayout.h"
#include "timing/SubEditors.h"
#include "timing/TableValidation.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingText.h"
#include "timing/TimingTextReader.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace tindrel {
namespace {


constexpr std::size_t kInitialTables = 200;

// A command table of about 5 KB: long comments between register writes.
std::string largeTable(std::size_t number) {
    std::string text = "// initial table " + std::to_string(number) + "\r\n";
    // Each of the 60 passes adds a 69-byte comment line and a 37-byte register write, 6,360 bytes
    // per table before the header and end.
    for (int i = 0; i < 60; ++i) {
        text += "/* sensor register block with a long explanation of what it sets */\r\n";
        text += "0x00, 0x30, 0x12, 0x34, ; the value\r\n";
    }
    return text + "0xff, 0xff, 0xff, 0xff,";
}

void setTable(TimingTableDocument& document, TableKind kind, std::size_t index,
              const std::string& text) {
    bench::QuietSink sink;
    auto table = document.table(kind, index);
    // Validation fills the table's bytes within its kind's capacity; a refusal throws, so a broken
    // fixture stops the binary before any numbers are reported.
    if (!ValidateCommandTable(text, kind, TableCapacity(kind), table.bytes, sink))
        throw std::runtime_error("benchmark table refused");
    table.text = text;
}

// A document of two formats with many resolutions, many configs and 200 long initial tables:
// about 1 MB of text.
std::unique_ptr<TimingTableDocument> largeDocument() {
    auto document = std::make_unique<TimingTableDocument>(TimingBackend::Fixed694);
    std::uint8_t config = 0;
    for (Speed s : {Speed::High, Speed::Full}) {
        document->speed(s).formatCount = 1;
        // Only the first of the three format positions is filled, naming format block 1.
        document->speed(s).formatIndexOf = {1, 0, 0};
        FormatBlock& block = document->format(s, 1);
        block.videoCount = 40;
        for (std::size_t r = 1; r <= block.videoCount; ++r) {
            block.frameRateCount[r - 1] = 3;
            auto slots = document->frameRateSlots(s, 1, r);
            for (std::size_t k = 0; k < 3; ++k) {
                // Rate k gets interval 0x1E84 - 0x516·k, that is 7812, 6510 and 5208; each slot
                // takes the next config number, which has to stay within one byte.
                slots[k] = {static_cast<std::uint16_t>(0x1E84 - 0x516 * k), ++config};
                ConfigRecord& c = document->config(config);
                c.formatIndex = 1;
                c.resolutionIndex = static_cast<std::uint8_t>(r);
                // Tables wrap round the 200: config 1 gets 2, config 199 gets 200, config 200 gets
                // 1 and config 201 gets 2 again.
                c.initialTable = static_cast<std::uint8_t>(1 + config % kInitialTables);
                c.frameRateTable = 1;
                c.frameSizeHs = 614400;
            }
        }
    }
    // 2 speeds × 40 resolutions × 3 rates gives 240 configs.
    document->configCount = config;
    // Moves config 1 from table 2 to the last table.
    document->config(1).initialTable = kInitialTables;
    setTable(*document, TableKind::SensorPowerControl, 0, "0xaa, 0xff, 0xff, 0xff, 0xff,");
    setTable(*document, TableKind::CommonHead, 0, "0xaa, 0xff, 0xff, 0xff, 0xff,");
    setTable(*document, TableKind::CommonTail, 0, "0xaa, 0xff, 0xff, 0xff, 0xff,");
    setTable(*document, TableKind::PowerDownSequence, 0, "0xaa, 0xff, 0xff, 0xff, 0xff,");
    for (std::size_t i = 0; i < kInitialTables; ++i)
        setTable(*document, TableKind::Initial, i, largeTable(i + 1));
    setTable(*document, TableKind::FrameRate, 0, "0x02, 0x11, 0x22, 0x33, 0xff, 0xff, 0xff, 0xff,");
    document->initialTableCount = kInitialTables;
    document->frameRateTableCount = 1;
    return document;
}

const std::string& largeText() {
    // Compiled once, on first use and outside any timing loop; a refusal throws from the
    // initialiser.
    static const std::string text = [] {
        auto document = largeDocument();
        bench::QuietSink sink;
        DocumentSubEditors editors(*document);
        if (!CompileTimingTable(*document, editors, sink))
            throw std::runtime_error("benchmark document refused");
        return document->composite.texts[0];
    }();
    return text;
}

void BM_TextToBytes(benchmark::State& state) {
    const std::string& text = largeText();
    bench::QuietSink sink;
    for (auto _ : state)
        benchmark::DoNotOptimize(TextToBytes(text, sink));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ReadTimingTableText(benchmark::State& state) {
    const std::string& text = largeText();
    bench::QuietSink sink;
    // One target document serves every iteration rather than a fresh one per read.
    auto document = std::make_unique<TimingTableDocument>(TimingBackend::Fixed694);
    for (auto _ : state) {
        if (!ReadTimingTableText(text, DecodeMode::Editor, *document, sink))
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Compile(benchmark::State& state) {
    auto document = largeDocument();
    bench::QuietSink sink;
    DocumentSubEditors editors(*document);
    std::size_t size = 0;
    for (auto _ : state) {
        if (!CompileTimingTable(*document, editors, sink))
            state.SkipWithError("compile stopped");
        // The last compile's output size drives both the throughput and the text_bytes counter.
        size = document->composite.texts[0].size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["text_bytes"] = static_cast<double>(size);
}

BENCHMARK(BM_TextToBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTimingTableText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tindrel
