#pragma once

#include "RecordingObserver.h"
#include "device/sim/SimulatedCamera.h"
#include "params/CompactBlock.h"
#include "params/TestData.h"
#include "run/BurnWorker.h"
#include "support/TempFolder.h"
#include "timing/TimingBackend.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace tindrel::test {

inline constexpr std::uint32_t kFixedParameters = 0xC000;
inline constexpr std::uint32_t kFixedDescriptor = 0xD000;
inline constexpr std::uint32_t kFixedCrc16 = 0xCF00;

// The time of day every rig's run reads: 2026-12-13 22:38:02 UTC.
inline WallTime RigWallTime() {
    using namespace std::chrono;
    return sys_days(year(2026) / December / 13) + hours(22) + minutes(38) + seconds(2);
}

// A camera, the program's state and the window's choices; run() burns it as GO would, with a
// clock that stands still so every time reads "0.00 s" (unless the test moves `tick`), a fixed
// time of day and a working folder of its own.
struct RunRig {
    CameraProfile profile;
    CameraImages images;
    std::unique_ptr<SimulatedCamera> camera;
    RecordingObserver observer;
    ModelState state;
    BurnOptions options;
    TempFolder work;
    std::chrono::milliseconds tick{0};
    // Told of every library call the run makes, when set.
    CallObserver* calls = nullptr;

    explicit RunRig(const RomVersionBytes& version, MemoryKind memory = MemoryKind::SerialFlash) {
        profile.romVersion = version;
        profile.memory = memory;
        images = BlankImages(profile);
        state.image = BurnImage::Create(observer);
        options.workingFolder = work.path();
        RomVersion rom;
        rom.bytes = version;
        if (IsTimingBackend(rom))
            state.timingDocument = std::make_unique<TimingTableDocument>(TimingBackendFromRom(rom));
    }

    // A Fixed694 flash with a different byte at every address and valid string slots; the
    // descriptor data come from a file holding what the camera holds.
    void fillFixed694() {
        images.flash = Pattern(0x10000);
        for (std::size_t slot = 1; slot <= 5; ++slot) {
            images.flash[kFixedParameters + 64 * slot] = 0x0A;
            images.flash[kFixedParameters + 64 * slot + 1] = 0x03;
        }
        state.image->DescriptorFromFile = true;
        ASSERT_TRUE(state.image->section(SectionId::Descriptor)
                        .write(0, std::span(images.flash).subspan(kFixedDescriptor, 0x1000)));
    }

    bool run() {
        camera = std::make_unique<SimulatedCamera>(profile, images);
        camera->observeCalls(calls);
        observer.callCount = [this] { return camera->calls().size(); };
        return BurnWorker({*camera, state, options, observer, [this] { return tick; },
                           kHeartbeatPeriod, [] { return RigWallTime(); }});
    }

    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const auto& call : camera->calls())
            names.push_back(call.function);
        return names;
    }
    bool wrote(std::uint32_t address, std::int64_t length) const {
        return std::any_of(camera->calls().begin(), camera->calls().end(), [&](const auto& c) {
            return c.function == "ReqToDriver" && c.arguments.size() == 3 &&
                   c.arguments[0] == request::WriteSerialFlash && c.arguments[1] == address &&
                   c.arguments[2] == length;
        });
    }
};

inline std::size_t IndexOf(const std::vector<std::string>& events, const std::string& event) {
    return static_cast<std::size_t>(std::find(events.begin(), events.end(), event) -
                                    events.begin());
}

// The end-of-run restore after the step that ended the run.
inline const std::vector<std::string> kRestore{"window on", "LOOP=Loop Test", "GO=GO",
                                               "buttons on"};

inline bool EndsWith(const std::vector<std::string>& events, const std::vector<std::string>& tail) {
    return events.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(), events.end() - static_cast<long>(tail.size()));
}

} // namespace tindrel::test
