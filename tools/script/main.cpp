#include "ScriptRunner.h"
#include "SimCameraBench.h"
#include "ToolArguments.h"
#include "ui/main/TindrelApp.h"

#include <iostream>
#include <vector>

// 0 when every check of every file passes, 1 at the first failing line, 2 for a malformed script
// or a wrong argument.
int main(int argc, char** argv) {
    tindrel::ScriptSetup setup;
    setup.out = &std::cout;
    setup.err = &std::cerr;
    setup.application = tindrel::MakeTindrelApp;
    setup.bench = [](const std::filesystem::path& bus) {
        return std::make_unique<tindrel::SimCameraBench>(bus);
    };
    std::vector<std::string> files;
    CLI::App app("Runs the Tindrel windows headless against virtual cameras, one script after the "
                 "other. Exit 0 when every check passes, 1 at the first failing line, 2 for a "
                 "malformed script.",
                 "tindrel-script");
    app.add_flag("-v,--verbose", setup.verbose,
                 "print every message box, caption and title change as it happens");
    app.add_option("FILE", files, "script files (see tools/script/README.md for the language)")
        ->required();
    tindrel::AddVersionFlag(app);
    if (const auto exit =
            tindrel::ParseToolArguments(app, {argv + 1, argv + argc}, std::cout, std::cerr))
        return *exit;
    for (const std::string& file : files) {
        const tindrel::ScriptStatus status = tindrel::RunScriptFile(file, setup);
        if (status != tindrel::ScriptStatus::Passed) {
            return static_cast<int>(status);
        }
    }
    return 0;
}
