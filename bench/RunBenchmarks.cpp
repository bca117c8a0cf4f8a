/*
 * Handles --version itself, then passes the arguments to the benchmark library, which parses them
 * and runs the selected benchmarks.
 */
#include "RunBenchmarks.h"

#include "common/Version.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tindrel {

int RunBenchmarks(int argc, char** argv) {
    // Scanned before Initialize, which removes the flags it recognises from argv.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", std::filesystem::path(argv[0]).filename().c_str(),
                        kTindrelVersion);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tindrel
