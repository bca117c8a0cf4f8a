#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

// The main of the benchmarks that draw with the Qt host, which needs an application object; the
// offscreen platform unless another is chosen.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
