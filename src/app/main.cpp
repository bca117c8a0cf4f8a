#include "device/sim/CameraBus.h"
#include "device/sim/PluggedCameraLibrary.h"
#include "device/sim/Timing.h"
#include "qt/QtHost.h"
#include "ui/TindrelApp.h"

#include <QApplication>

#include <filesystem>

// The tool on the camera plugged into the simulated bus; the working directory is recorded here,
// as the folders of the tool are taken relative to it.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tindrel::QtHost host;
    tindrel::SleepingWaiter waiter;
    tindrel::PluggedCameraLibrary library(tindrel::DefaultBusDirectory(), waiter);
    tindrel::CTindrelApp app(host, library, std::filesystem::current_path());
    app.run();
    return 0;
}
