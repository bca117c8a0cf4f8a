#include "device/sim/CameraBus.h"
#include "device/sim/PluggedCameraLibrary.h"
#include "qt/EventLoopWaiter.h"
#include "qt/QtHost.h"
#include "ui/TindrelApp.h"

#include <QApplication>
#include <filesystem>

// The tool on the camera plugged into the simulated bus; the working directory is recorded here,
// as the folders of the tool are taken relative to it. The camera's time passes with the windows
// still painting.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tindrel::QtHost host;
    tindrel::EventLoopWaiter waiter;
    tindrel::PluggedCameraLibrary library(tindrel::DefaultBusDirectory(), waiter);
    tindrel::CTindrelApp app(host, library, std::filesystem::current_path());
    app.run();
    return 0;
}
