#pragma once

#include "CameraBench.h"
#include "device/sim/PluggedCameraLibrary.h"
#include "device/sim/Timing.h"

#include <optional>

namespace tindrel {

// The script's cameras: virtual camera folders on a bus folder of the script's own. A camera
// created with realistic timing takes its time; the default instant cameras never wait. The
// program reaches them through the simulated library built in, or through a loaded one (the
// simulated camera's shared object), which finds the script's bus through $TINDREL_SIM_BUS: the
// bench points the variable there.
class SimCameraBench final : public CameraBench {
public:
    // loaded: the library the program uses instead of the built-in one; it outlives the bench.
    explicit SimCameraBench(std::filesystem::path bus, TindrelLib* loaded = nullptr);

    TindrelLib& library() override { return library_; }
    int runSim(const std::vector<std::string>& args, const std::filesystem::path& workingDir,
               std::ostream& out, std::ostream& err) override;
    std::vector<std::uint8_t> storage(MemoryKind kind) override;

private:
    std::filesystem::path bus_;
    SleepingWaiter waiter_;
    // Only when no library was loaded.
    std::optional<PluggedCameraLibrary> builtIn_;
    TindrelLib& library_;
};

} // namespace tindrel
