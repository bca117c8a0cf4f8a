/*
 * Parses the command line, loads the device library if one is chosen, and builds a setup whose
 * factories make a fresh application and camera bench for each script. The files run in the order
 * given, and the first one that does not pass ends the program with its status as the exit code. A
 * device library that cannot be loaded ends it with tool_exit::Failed before any script runs.
 */
#include "DeviceLibraryOption.h"
#include "ScriptRunner.h"
#include "SimCameraBench.h"
#include "ToolArguments.h"
#include "ui/main/TindrelApp.h"

#include <iostream>
#include <vector>

// 0 when every check of every file passes, 1 at the first failing line or for a device library
// that cannot be used, 2 for a malformed script or a wrong argument.
int main(int argc, char** argv) {
    tindrel::ScriptSetup setup;
    setup.out = &std::cout;
    setup.err = &std::cerr;
    std::vector<std::string> files;
    std::string deviceLibrary;
    CLI::App app("Runs the Tindrel windows headless against virtual cameras, one script after the "
                 "other. Exit 0 when every check passes, 1 at the first failing line, 2 for a "
                 "malformed script.",
                 "tindrel-script");
    app.add_flag("-v,--verbose", setup.verbose,
                 "print every message box, caption and title change as it happens");
    app.add_option("FILE", files, "script files (see tools/script/README.md for the language)")
        ->required();
    tindrel::AddDeviceLibraryOption(app, deviceLibrary);
    tindrel::AddVersionFlag(app);
    // A returned value ends the program with that code before any script runs.
    if (const auto exit =
            tindrel::ParseToolArguments(app, {argv + 1, argv + argc}, std::cout, std::cerr))
        return *exit;
    auto loaded = tindrel::LoadChosenDeviceLibrary(deviceLibrary);
    if (!loaded) {
        std::cerr << loaded.message().text << '\n';
        return tindrel::tool_exit::Failed;
    }
    // May be null; the benches then use the built-in simulated library.
    tindrel::SharedObjectLibrary* library = loaded->get();
    tindrel::StartOptions options;
    if (library)
        options.deviceLibrary = library->file().filename().string();
    // options is captured by reference; it lives in main past every run.
    setup.application = [&options](tindrel::DialogHost& host, tindrel::TindrelLib& lib,
                                   const std::filesystem::path& workingDir) {
        return std::make_unique<tindrel::CTindrelApp>(host, lib, workingDir, options);
    };
    // Each bench gets its own bus folder under its script's temporary folder.
    setup.bench = [library](const std::filesystem::path& bus) {
        return std::make_unique<tindrel::SimCameraBench>(bus, library);
    };
    for (const std::string& file : files) {
        const tindrel::ScriptStatus status = tindrel::RunScriptFile(file, setup);
        if (status != tindrel::ScriptStatus::Passed) {
            // Failed and Malformed convert directly to exit codes 1 and 2.
            return static_cast<int>(status);
        }
    }
    return 0;
}
