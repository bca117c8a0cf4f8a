#pragma once

#include "device/sim/CameraProfile.h"
#include "device/sim/SimulatedCamera.h"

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

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ =
            std::filesystem::temp_directory_path() /
            ("tindrel-sim-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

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
