#include "device/sim/CameraBus.h"
#include "device/sim/PluggedCameraLibrary.h"
#include "qt/EventLoopWaiter.h"
#include "qt/QtHost.h"
#include "ui/TindrelApp.h"

#include <CLI/CLI.hpp>
#include <QApplication>
#include <ToolArguments.h>
#include <filesystem>
#include <iostream>

// The tool on the camera plugged into the simulated bus; the working directory is recorded here,
// as the folders of the tool are taken relative to it. The camera's time passes with the windows
// still painting. Qt takes its own arguments first.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CLI::App cli("The production tool for the camera modules' storage.", "tindrel");
    tindrel::AddVersionFlag(cli);
    tindrel::StartOptions options;
    cli.add_flag("--timing-editor", options.timingEditor,
                 "Start with the timing table editor shown over the main window");
    const QStringList arguments = QApplication::arguments();
    std::vector<std::string> args;
    for (qsizetype k = 1; k < arguments.size(); ++k)
        args.push_back(arguments[k].toStdString());
    if (const auto exit = tindrel::ParseToolArguments(cli, args, std::cout, std::cerr))
        return *exit;
    tindrel::QtHost host;
    tindrel::EventLoopWaiter waiter;
    tindrel::PluggedCameraLibrary library(tindrel::DefaultBusDirectory(), waiter);
    tindrel::CTindrelApp app(host, library, std::filesystem::current_path(), options);
    app.run();
    return 0;
}
