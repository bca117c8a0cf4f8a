#pragma once

#include "CameraBench.h"
#include "dialog/Application.h"

#include <filesystem>
#include <ostream>

namespace tindrel {

enum class ScriptStatus { Passed = 0, Failed = 1, Malformed = 2 };

struct ScriptSetup {
    // Empty: `start` fails with "no application".
    ApplicationFactory application;
    BenchFactory bench;
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    bool verbose = false;
};

// Runs one script file in a fresh temporary folder with a bus of its own; failures and
// malformed lines are reported on setup.err as "FILE:LINE: ...".
ScriptStatus RunScriptFile(const std::filesystem::path& file, const ScriptSetup& setup);

} // namespace tindrel
