#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tindrel {

struct BurnToolContext {
    // The tindrel-burn program a station starts once per port.
    std::filesystem::path program;
    // The output is a terminal: the station redraws its lines in place.
    bool terminal = false;
};

// tindrel-burn without the program name: a burn of the camera as GO, Loop Test or EZ GO would
// run it, or with --ports a station of cameras. Returns the exit code (see BurnExit.h).
int RunBurnTool(const std::vector<std::string>& args, const BurnToolContext& context,
                std::ostream& out, std::ostream& err);

} // namespace tindrel
