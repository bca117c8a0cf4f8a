#include "RunBenchmarks.h"

#include <QApplication>
#include <cstdlib>

// The main of the benchmarks that draw with the Qt host, which needs an application object; the
// offscreen platform unless another is chosen.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    return tindrel::RunBenchmarks(argc, argv);
}
