#pragma once

#include "CameraBench.h"
#include "device/sim/PluggedCameraLibrary.h"
#include "device/sim/Timing.h"

namespace tindrel {

// The script's cameras: virtual camera folders on a bus folder of the script's own. A camera
// created with realistic timing takes its time; the default instant cameras never wait.
class SimCameraBench final : public CameraBench {
public:
    explicit SimCameraBench(std::filesystem::path bus);

    TindrelLib& library() override { return library_; }
    int runSim(const std::vector<std::string>& args, const std::filesystem::path& workingDir,
               std::ostream& out, std::ostream& err) override;
    std::vector<std::uint8_t> storage(MemoryKind kind) override;

private:
    std::filesystem::path bus_;
    SleepingWaiter waiter_;
    PluggedCameraLibrary library_;
};

} // namespace tindrel
