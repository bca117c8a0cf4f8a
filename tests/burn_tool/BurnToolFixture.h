#pragma once

#include "BurnTool.h"
#include "device/sim/CameraBus.h"
#include "device/sim/CameraFolder.h"
#include "sim/SimCommand.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tindrel::test {

using Args = std::vector<std::string>;

// Virtual cameras on a bus of the test's own and tindrel-burn run in-process on them, with a
// working folder of its own; a station's burns run as processes of the built program.
class BurnToolTest : public ::testing::Test {
public:
    BurnToolTest() {
        ::setenv("TINDREL_SIM_BUS", bus().c_str(), 1);
        ::unsetenv(kBusPortVariable);
        ::unsetenv("TINDREL_DEVICE_LIBRARY");
    }
    ~BurnToolTest() override { ::unsetenv(kBusPortVariable); }

    std::filesystem::path bus() const { return temp.path() / "bus"; }
    std::filesystem::path work() const { return temp.path() / "work"; }

    void sim(const Args& args) {
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(RunSimCommand(args, {bus(), temp.path()}, out, err), sim_exit::Done) << err.str();
    }
    // Creates a camera with the options and plugs it into the port.
    void camera(const std::string& name, Args options, int port = 0) {
        Args create{"create", name};
        create.insert(create.end(), options.begin(), options.end());
        sim(create);
        sim({"plug", name, "--port", std::to_string(port)});
    }
    CameraImages images(const std::string& name) const {
        return LoadCameraFolder(temp.path() / name).images;
    }

    // tindrel-burn with the working folder; the output and errors are kept.
    int burn(Args args) {
        args.insert(args.end(), {"--work-dir", work().string()});
        out.str("");
        err.str("");
        return RunBurnTool(args, {TINDREL_BURN_PROGRAM, false}, out, err);
    }
    // The JSON events of the last burn run with --json.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> all;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            all.push_back(nlohmann::json::parse(line));
        return all;
    }

    TempFolder temp;
    std::ostringstream out;
    std::ostringstream err;
};

} // namespace tindrel::test
