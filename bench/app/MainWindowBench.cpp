// The program coming up on the default camera (a Fixed694 with instant timing) as `tindrel` brings
// it up: the application object, the main window's start-up against the camera (the burn image,
// the model, the timing table document and the hidden timing table editors) and the window shown
// on the Qt host, until its event loop runs. The offscreen platform unless QT_QPA_PLATFORM names
// another.
#include "device/sim/SimulatedCamera.h"
#include "qt/QtHost.h"
#include "ui/main/TindrelApp.h"

#include <QCoreApplication>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace tindrel {
namespace {

namespace fs = std::filesystem;

void MainWindowUp(benchmark::State& state) {
    const fs::path work =
        fs::temp_directory_path() / ("tindrel-window-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const CameraProfile profile;
    QtHost host;
    for (auto _ : state) {
        state.PauseTiming();
        SimulatedCamera camera(profile, BlankImages(profile));
        state.ResumeTiming();
        auto app = std::make_unique<CTindrelApp>(host, camera, work);
        // Ends the window's event loop as soon as it runs: the window is up.
        QTimer::singleShot(0, [&app] { app->mainWindow().endDialog(0); });
        app->run();
        state.PauseTiming();
        app.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);
}
BENCHMARK(MainWindowUp)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tindrel
