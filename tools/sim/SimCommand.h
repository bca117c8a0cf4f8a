#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tindrel {

struct SimContext {
    std::filesystem::path bus;              // the simulated USB bus (see DefaultBusDirectory)
    std::filesystem::path workingDirectory; // relative paths resolve against it
};

namespace sim_exit {
constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int BadArguments = 2;
} // namespace sim_exit

// tindrel-sim without the program name: create, plug, unplug, status, list-chips, dump. Errors
// are one line on err; bad arguments change nothing and give sim_exit::BadArguments.
int RunSimCommand(const std::vector<std::string>& args, const SimContext& context,
                  std::ostream& out, std::ostream& err);

} // namespace tindrel
