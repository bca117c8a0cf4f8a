// 1, 2, 4 and 8 cameras with realistic timing burned at once by tindrel-burn's station, one process
// per camera, each against the wall time of one camera alone (`vs_one`). The device's time
// dominates a burn, so the station's time should stay near one camera's: anything the tool
// serialised the cameras on would show as vs_one growing with the cameras.
#include "device/sim/CameraBus.h"
#include "sim/SimCommand.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tindrel {
namespace {

namespace fs = std::filesystem;

// A bus with eight realistic Fixed2048 cameras holding data, plugged into ports 1 to 8. Their ROM
// tags differ (231R to 238R), so that their recovery copies, named by tag and second, do not meet
// in the working folder they share.
class Station {
public:
    Station()
        : root_(fs::temp_directory_path() /
                ("tindrel-station-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(root_);
        ::setenv("TINDREL_SIM_BUS", (root_ / "bus").c_str(), 1);
        for (int port = 1; port <= 8; ++port) {
            const std::string name = "cam" + std::to_string(port);
            sim({"create", name, "--rom", "23" + std::to_string(port) + "R0,01,00,00", "--timing",
                 "realistic"});
            sim({"write", name, "flash", "100", "12", "34"});
            sim({"plug", name, "--port", std::to_string(port)});
        }
    }
    ~Station() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // The station's burn of ports 1 to cameras; its wall time.
    std::chrono::duration<double> burn(int cameras) {
        std::vector<std::string> args{TINDREL_BURN_PROGRAM, "--ports",
                                      "1-" + std::to_string(cameras), "--work-dir",
                                      (root_ / "work").string()};
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = -1;
        const int error =
            ::posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            throw std::runtime_error("cannot start tindrel-burn");
        int status = 0;
        ::waitpid(pid, &status, 0);
        const auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("the station's burn failed");
        return end - start;
    }

private:
    void sim(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        if (RunSimCommand(args, {root_ / "bus", root_}, out, err) != sim_exit::Done)
            throw std::runtime_error(err.str());
    }

    fs::path root_;
};

Station& TheStation() {
    static Station station;
    return station;
}

// One camera's wall time, measured by the first benchmark (1 camera) and read by the others.
double oneCamera = 0;

void BM_StationRealistic(benchmark::State& state) {
    const int cameras = static_cast<int>(state.range(0));
    Station& station = TheStation();
    double total = 0;
    for (auto _ : state) {
        const double seconds = station.burn(cameras).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double wall = total / static_cast<double>(state.iterations());
    if (cameras == 1)
        oneCamera = wall;
    state.counters["wall_s"] = wall;
    state.counters["vs_one"] = oneCamera > 0 ? wall / oneCamera : 0;
}
BENCHMARK(BM_StationRealistic)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace tindrel
