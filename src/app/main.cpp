#include "DeviceLibraryOption.h"
#include "device/sim/CameraBus.h"
#include "device/sim/PluggedCameraLibrary.h"
#include "qt/EventLoopWaiter.h"
#include "qt/QtHost.h"
#include "ui/main/TindrelApp.h"

#include <CLI/CLI.hpp>
#include <QApplication>
#include <ToolArguments.h>
#include <filesystem>
#include <iostream>
#include <string>

// The tool on the maker's device library the user names, else on the camera plugged into the
// simulated bus; the working directory is recorded here, as the folders of the tool are taken
// relative to it. The built-in camera's time passes with the windows still painting. A named
// library that cannot be used is refused before the main window opens. --help and --version answer
// before Qt starts, so they need no screen; the other options are read after Qt has taken its own.
int main(int argc, char** argv) {
    CLI::App cli("The production tool for the camera modules' storage.", "tindrel");
    tindrel::AddVersionFlag(cli);
    tindrel::StartOptions options;
    cli.add_flag("--timing-editor", options.timingEditor,
                 "Start with the timing table editor shown over the main window");
    std::string deviceLibrary;
    tindrel::AddDeviceLibraryOption(cli, deviceLibrary);
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "-h" || arg == "--help" || arg == "--version")
            return tindrel::ParseToolArguments(cli, {arg}, std::cout, std::cerr).value_or(0);
    }
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    std::vector<std::string> args;
    for (qsizetype k = 1; k < arguments.size(); ++k)
        args.push_back(arguments[k].toStdString());
    if (const auto exit = tindrel::ParseToolArguments(cli, args, std::cout, std::cerr))
        return *exit;
    tindrel::QtHost host;
    auto loaded = tindrel::LoadChosenDeviceLibrary(deviceLibrary);
    if (!loaded) {
        std::cerr << loaded.message().text << '\n';
        host.messageBox(nullptr, {loaded.message().text, "", tindrel::Icon::Error});
        return tindrel::tool_exit::Failed;
    }
    tindrel::EventLoopWaiter waiter;
    tindrel::PluggedCameraLibrary builtIn(tindrel::DefaultBusDirectory(), waiter);
    tindrel::TindrelLib& library = *loaded ? static_cast<tindrel::TindrelLib&>(**loaded) : builtIn;
    if (*loaded)
        options.deviceLibrary = (*loaded)->file().filename().string();
    tindrel::CTindrelApp app(host, library, std::filesystem::current_path(), options);
    app.run();
    return 0;
}
