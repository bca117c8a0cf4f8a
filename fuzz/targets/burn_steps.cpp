// The burn steps against a simulated camera whose serial flash and EEPROM the fuzzer fills, for
// every backend and storage kind: the backup of the device data, the chip erase, the composition
// (the descriptor regeneration from the device's timing tables, the Fixed471 composite included),
// the verify and the target files. Device data are untrusted, so no step may read or write
// outside a section; a composition that went through must verify on a camera without faults,
// unless its block claims a larger EEPROM than the camera has.
//
// Input: backend, storage kind, EEPROM size and Reservation boxes, then patches of the erased
// storage, each "storage (even: flash, odd: EEPROM), address (2 bytes), length, bytes".
#include "FuzzCamera.h"
#include "FuzzSupport.h"
#include "burn/BackupDeviceData.h"
#include "burn/ComposeAndProgram.h"
#include "burn/VerifyImage.h"
#include "run/TargetFiles.h"
#include "support/RecordingSink.h"
#include "timing/TimingBackend.h"

#include <algorithm>

using namespace tindrel;

namespace {

constexpr std::array<std::size_t, 5> kEepromSizes{64, 128, 256, 512, 1024};

void Patch(fuzz::FuzzBytes& in, CameraImages& images) {
    for (;;) {
        const auto head = in.take(4);
        if (head.size() < 4)
            return;
        auto& storage = (head[0] & 1) == 0 ? images.flash : images.eeprom;
        const std::size_t address = (head[1] << 8 | head[2]) % storage.size();
        const auto bytes = in.take(std::min<std::size_t>(head[3], storage.size() - address));
        std::copy(bytes.begin(), bytes.end(),
                  storage.begin() + static_cast<std::ptrdiff_t>(address));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes in(data, size);
    const std::size_t row = in.pick(fuzz::kBackendCount + 1);
    const RomVersionBytes rom =
        row < fuzz::kBackendCount ? fuzz::kBackends[row].rom : test::kTag745;
    CameraProfile profile;
    profile.romVersion = rom;
    profile.memory = fuzz::kMemoryKinds[in.pick(fuzz::kMemoryKinds.size())];
    profile.eepromSize = kEepromSizes[in.pick(kEepromSizes.size())];
    const std::uint8_t boxBits = in.byte();
    ReservationBoxes boxes;
    boxes.serialNumber = (boxBits & 1) != 0;
    boxes.manufacturer = (boxBits & 2) != 0;
    boxes.defectPositions = (boxBits & 4) != 0;
    boxes.customSpace = (boxBits & 8) != 0;
    boxes.keepDescriptor = (boxBits & 16) != 0;
    CameraImages images = fuzz::Blank(profile);
    Patch(in, images);

    SimulatedCamera camera(profile, images);
    FUZZ_CHECK(camera.Initialize_DriverInterface() > 0);
    test::RecordingSink sink;
    const auto image = BurnImage::Create(sink);
    ParameterState parameters;
    RomVersion version;
    version.bytes = rom;
    const BackendClass backend = ClassifyBackend(version);
    TimingTableDocument document(IsTimingBackend(backend) ? TimingBackendOf(backend)
                                                          : TimingBackend::None);
    const BurnStep step{camera, *image, parameters, boxes, sink};

    if (!BackupDeviceData(step).ok() || !camera.EraseSF())
        return 0;
    const ComposeServices services{document, [](const Message&) {}};
    if (!ComposeAndProgram(step, services).ok())
        return 0;
    const auto verified = VerifyImage(step);
    if (!verified.ok()) {
        // The verify is there to catch these: nothing to verify, or a block that claims a larger
        // EEPROM than the camera has (the bytes past its end are not kept).
        const bool compact = IsCompactBackend(backend);
        const bool expected =
            (compact && profile.memory == MemoryKind::None) ||
            (compact && profile.memory == MemoryKind::Eeprom &&
             static_cast<std::size_t>(parameters.EepromCapacity) > profile.eepromSize);
        if (!expected)
            std::fprintf(stderr, "verify: %s\n", verified.message().text.c_str());
        FUZZ_CHECK(expected);
    }

    TargetOptions targets;
    targets.saveAll = targets.saveDescriptor = targets.saveParameters = targets.saveSensor =
        targets.saveDefects = true;
    targets.targetPath = (fuzz::Folder().path() / "target").string();
    targets.deviceSources = (boxBits & 32) != 0;
    const MemoryKind storage = IsCompactBackend(backend) ? profile.memory : MemoryKind::SerialFlash;
    (void)WriteTargetFiles({camera, *image, parameters, version, storage, targets, true});
    return 0;
}
