#pragma once

#include "device/Backend.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tindrel {

class TindrelLib;

// The simulated cameras a script works with: a bus of its own, the device library the program
// under test uses on that bus, and the tindrel-sim commands.
class CameraBench {
public:
    virtual ~CameraBench() = default;
    virtual TindrelLib& library() = 0;
    // Runs a tindrel-sim command with relative paths taken from workingDir; returns its exit code.
    virtual int runSim(const std::vector<std::string>& args,
                       const std::filesystem::path& workingDir, std::ostream& out,
                       std::ostream& err) = 0;
    // The bytes of the plugged camera's flash or EEPROM; throws std::runtime_error saying why
    // they cannot be read.
    virtual std::vector<std::uint8_t> storage(MemoryKind kind) = 0;
};

using BenchFactory =
    std::function<std::unique_ptr<CameraBench>(const std::filesystem::path& busDir)>;

} // namespace tindrel
