#pragma once

namespace tindrel {

// The benchmarks' command line: --version prints the program's name and version; any other flag
// the benchmark library does not know is refused; then every benchmark the flags pick runs.
int RunBenchmarks(int argc, char** argv);

} // namespace tindrel
