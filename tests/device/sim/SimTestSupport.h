#pragma once

#include "device/sim/CameraProfile.h"
#include "device/sim/SimulatedCamera.h"
#include "support/TempFolder.h"
#include "tools/FlashModels.h"
#include "tools/SerialFlashPort.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace tindrel::test {

inline CameraProfile ProfileWithChip(std::string_view chip) {
    CameraProfile profile;
    profile.flashChip = std::string(chip);
    return profile;
}

// A camera already opened, with blank storage.
inline std::unique_ptr<SimulatedCamera> OpenCamera(const CameraProfile& profile) {
    auto camera = std::make_unique<SimulatedCamera>(profile, BlankImages(profile));
    camera->Initialize_DriverInterface();
    return camera;
}

inline std::vector<std::vector<std::uint8_t>> SentFrames(const SimulatedCamera& camera) {
    std::vector<std::vector<std::uint8_t>> sent;
    for (const auto& frame : camera.flashFrames())
        sent.push_back(frame.sent);
    return sent;
}

using Frames = std::vector<std::vector<std::uint8_t>>;

// The frames Erase SF sends for a flash family.
inline Frames EraseFramesFor(FlashFamily family) {
    switch (family) {
    case FlashFamily::St:
    case FlashFamily::Winbond:
    case FlashFamily::Pmc:
    case FlashFamily::Amic:
        return {{0x06}, {0xC7}};
    case FlashFamily::Sst:
        return {{0x50}, {0x01, 0x00}, {0x06}, {0x60}};
    case FlashFamily::At25f:
        return {{0x06}, {0x62}};
    default:
        return {{0x06}, {0x60}};
    }
}

// An erase sequence as the chip erase buttons send it: mode on, the frames, the status wait,
// mode off.
inline void EraseWith(TindrelLib& lib, const Frames& frames) {
    SerialFlashPort port(lib);
    port.setAccessMode(true);
    for (const auto& frame : frames)
        port.eraseFrame(frame);
    std::uint8_t status = 0;
    lib.SF_CMDread_Status(status);
    port.setAccessMode(false);
}

// The status read of the BP0/BP1 button: the transfer is started with 2 and the chip select is
// left for the mode switch to end.
inline std::uint8_t BlockProtectStatus(TindrelLib& lib) {
    SerialFlashPort port(lib);
    port.setAccessMode(true);
    port.select();
    port.send(0x05);
    auto status = port.receive(2);
    port.setAccessMode(false);
    return status;
}

// Records what the camera asks to wait instead of waiting.
class RecordingWaiter final : public Waiter {
public:
    void wait(std::chrono::microseconds duration) override { waits.push_back(duration); }
    std::chrono::microseconds total() const {
        std::chrono::microseconds sum{0};
        for (auto d : waits)
            sum += d;
        return sum;
    }
    std::vector<std::chrono::microseconds> waits;
};

} // namespace tindrel::test
