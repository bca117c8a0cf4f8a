/*
 * Serves the script's bus folder: runSim runs the sim command on it and storage reads a memory
 * image of the plugged camera. library_ refers either to the loaded library or to the built-in one
 * held in builtIn_.
 */
#include "SimCameraBench.h"

#include "device/sim/CameraBus.h"
#include "device/sim/CameraFolder.h"
#include "sim/SimCommand.h"

#include <cstdlib>
#include <stdexcept>

namespace tindrel {

SimCameraBench::SimCameraBench(std::filesystem::path bus, TindrelLib* loaded)
    : bus_(std::move(bus)),
      library_(loaded ? *loaded : static_cast<TindrelLib&>(builtIn_.emplace(bus_, waiter_))) {
    std::filesystem::create_directories(bus_);
    // Set before the script starts any thread of the program.
    if (loaded)
        setenv("TINDREL_SIM_BUS", bus_.c_str(), 1);
}

int SimCameraBench::runSim(const std::vector<std::string>& args,
                           const std::filesystem::path& workingDir, std::ostream& out,
                           std::ostream& err) {
    return RunSimCommand(args, {bus_, workingDir}, out, err);
}

std::vector<std::uint8_t> SimCameraBench::storage(MemoryKind kind) {
    // The camera folder is read afresh on each call, so the result shows its current contents.
    const std::optional<std::filesystem::path> camera = PluggedCamera(bus_);
    if (!camera) {
        throw std::runtime_error("no camera is plugged");
    }
    CameraImages images = LoadCameraFolder(*camera).images;
    // Any kind other than Eeprom gives the flash image.
    return kind == MemoryKind::Eeprom ? std::move(images.eeprom) : std::move(images.flash);
}

} // namespace tindrel
