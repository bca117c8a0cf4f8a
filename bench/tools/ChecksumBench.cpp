/*
 * Measures how fast tindrel::ChecksumFile loads a large file against a plain chunked read of the
 * same file, so the checksum's cost shows as the gap between the two. Both benchmarks share one
 * temporary file, made on the first call to benchFile and removed at program exit. SilentSink
 * turns any message or question from the load into a thrown exception, so a load that reports
 * anything ends the run instead of being timed. Each benchmark reports throughput as iterations
 * times the file size.
 */
#include "tools/Checksum.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 100u << 20 is 104,857,600 bytes. Because it is an exact multiple of the 1 MiB chunk, the writer
// loop emits exactly 100 chunks.
constexpr std::size_t kFileSize = 100u << 20;
constexpr std::size_t kChunkSize = 1u << 20;

class SilentSink : public tindrel::MessageSink {
public:
    void message(const tindrel::Message& message) override {
        throw std::runtime_error(message.text);
    }
    tindrel::Answer ask(const tindrel::Message& question, tindrel::Buttons) override {
        throw std::runtime_error(question.text);
    }
};

// One 100 MiB file of varied bytes for the whole program run, removed at exit.
class BenchFile {
public:
    BenchFile()
        : path_(std::filesystem::temp_directory_path() /
                ("tindrel-checksum-bench-" + std::to_string(::getpid()) + ".bin")) {
        std::ofstream file(path_, std::ios::binary);
        std::vector<char> chunk(kChunkSize);
        for (std::size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = static_cast<char>(i * 131 + (i >> 9));
        for (std::size_t written = 0; written < kFileSize; written += chunk.size())
            file.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    ~BenchFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The function-local static builds the file on the first call, which comes before either timing
// loop starts, so the write is never measured. It is destroyed after main returns.
const std::filesystem::path& benchFile() {
    static const BenchFile file;
    return file.path();
}

void BM_PlainRead(benchmark::State& state) {
    const auto& path = benchFile();
    std::vector<char> chunk(kChunkSize);
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        std::size_t total = 0;
        // The read that meets end of file sets failbit and ends the loop. gcount still counts any
        // partial read, and here that final read adds 0.
        while (file) {
            file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            total += static_cast<std::size_t>(file.gcount());
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_ChecksumFile(benchmark::State& state) {
    const auto& path = benchFile();
    SilentSink sink;
    for (auto _ : state) {
        // A fresh ChecksumFile per iteration makes each load start with no state from the previous
        // one.
        tindrel::ChecksumFile checksum;
        checksum.load(path, sink);
        benchmark::DoNotOptimize(checksum.sum());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChecksumFile)->Unit(benchmark::kMillisecond);

} // namespace
