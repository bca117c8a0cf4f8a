#include "ScriptRunner.h"
#include "SimCameraBench.h"
#include "ui/TindrelApp.h"

#include <cstring>
#include <iostream>
#include <vector>

// Usage: tindrel-script [-v] FILE...
// 0 when every check of every file passes, 1 at the first failing line, 2 for a malformed script.
int main(int argc, char** argv) {
    tindrel::ScriptSetup setup;
    setup.out = &std::cout;
    setup.err = &std::cerr;
    setup.application = tindrel::MakeTindrelApp;
    setup.bench = [](const std::filesystem::path& bus) {
        return std::make_unique<tindrel::SimCameraBench>(bus);
    };
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0) {
            setup.verbose = true;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::cerr << "usage: tindrel-script [-v] FILE...\n";
        return 2;
    }
    for (const char* file : files) {
        const tindrel::ScriptStatus status = tindrel::RunScriptFile(file, setup);
        if (status != tindrel::ScriptStatus::Passed) {
            return static_cast<int>(status);
        }
    }
    return 0;
}
