#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tindrel {

// The ports of a station's list: numbers and ranges separated by commas ("1-8", "1,3,5-6"),
// each a numbered port of the simulated bus; nothing when the list is not one.
std::optional<std::vector<int>> ParsePortList(const std::string& text);

struct StationRequest {
    // The tindrel-burn program each port's burn runs.
    std::filesystem::path program;
    std::vector<int> ports;
    // The command line's arguments: every port's burn gets them with its --port and --json.
    std::vector<std::string> arguments;
    // A burn that takes longer is ended (its process killed) and its row says so; zero: never.
    std::chrono::seconds portTimeout{0};
    // One JSON object per event (each child's, with its port) instead of the terminal lines.
    bool json = false;
    // Redraw one line per port in place instead of printing a line per event.
    bool terminal = false;
};

// Burns every port's camera at once, one process per camera, so that a camera that hangs or a
// library that crashes takes down only its own process. Shows one line per port while they run,
// then a table of results: each port's result, the step it failed in and its exit code. 0 when
// every port showed SUCCESS, 1 otherwise.
int RunStation(const StationRequest& request, std::ostream& out);

} // namespace tindrel
