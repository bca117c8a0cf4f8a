#pragma once

#include "burn/BackupDeviceData.h"
#include "burn/ComposeAndProgram.h"
#include "burn/VerifyImage.h"
#include "device/sim/SimulatedCamera.h"
#include "params/TestData.h"
#include "support/RecordingSink.h"
#include "timing/TimingBackend.h"

#include <algorithm>
#include <memory>

namespace tindrel::test {

// A camera, the program's image and state, and the three burn steps run as a pass runs them:
// backup, chip erase, composition, verify.
struct BurnRig {
    CameraProfile profile;
    CameraImages images;
    std::unique_ptr<SimulatedCamera> camera;
    RecordingSink sink;
    std::unique_ptr<BurnImage> image = BurnImage::Create(sink);
    ParameterState parameters;
    ReservationBoxes boxes;
    TimingTableDocument document;
    std::vector<Message> notices;

    explicit BurnRig(const RomVersionBytes& version, MemoryKind memory = MemoryKind::SerialFlash) {
        profile.romVersion = version;
        profile.memory = memory;
        images = BlankImages(profile);
        RomVersion rom;
        rom.bytes = version;
        if (IsTimingBackend(rom))
            document = TimingTableDocument(TimingBackendOf(ClassifyBackend(rom)));
    }

    // Writes bytes into the camera's storage before it is plugged.
    void put(std::vector<std::uint8_t>& storage, std::size_t address,
             std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(),
                  storage.begin() + static_cast<std::ptrdiff_t>(address));
    }

    SimulatedCamera& plug() {
        camera = std::make_unique<SimulatedCamera>(profile, images);
        camera->Initialize_DriverInterface();
        return *camera;
    }

    BurnStep step() { return {*camera, *image, parameters, boxes, sink}; }
    // A step's failure joins what the sink shows, as the run shows it.
    bool shown(const Result<void>& result) {
        if (!result)
            sink.message(result.message());
        return result.ok();
    }
    bool backup() { return shown(BackupDeviceData(step())); }
    bool compose() {
        return shown(ComposeAndProgram(
            step(), {document, [this](const Message& m) { notices.push_back(m); }}));
    }
    bool verify() { return shown(VerifyImage(step())); }
    // Backup, erase, composition and, when asked, the verify.
    bool cycle(bool withVerify = true) {
        if (!camera)
            plug();
        return backup() && camera->EraseSF() && compose() && (!withVerify || verify());
    }
};

// Valid string descriptors in the five slots of a fixed block.
inline void PutValidSlots(std::span<std::uint8_t> block) {
    for (std::size_t j = 1; j <= 5; ++j) {
        block[64 * j] = 0x0A;
        block[64 * j + 1] = 0x03;
    }
}

} // namespace tindrel::test
