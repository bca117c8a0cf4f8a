/*
 * Backs up device data for the fixed backends and chooses between the fixed and compact paths from
 * the ROM version. The serial-flash layout of that version gives each area's address, and a
 * StorageAccess on serial flash reads the areas into the image. Parameters are read before every
 * other area. When parameters come from a file, only the string slots whose Reservation box is set
 * are read from the device, and they overwrite those bytes of the file's block.
 */
#include "burn/BackupDeviceData.h"
#include "burn/FixedAreas.h"
#include "params/ParameterMessages.h"

#include <array>

namespace tindrel {
namespace {

// Fills the parameter section. With nothing loaded it reads both parameter areas whole; with a
// loaded file it reads only the kept string slots into it.
Result<void> readParameters(StorageAccess& storage, const BurnStep& step,
                            const StorageLayout& layout) {
    if (!step.parameters.ParametersLoaded) {
        if (auto read = ReadArea(storage, step.image, layout, StorageArea::Parameters); !read)
            return read;
        return ReadArea(storage, step.image, layout, StorageArea::ParametersUpper);
    }
    // Slot addresses are storage addresses, so subtracting the Parameters area's start gives the
    // offset inside the section: a slot at start + 0x20 lands at byte 0x20 of the block.
    const auto start = layout.at(StorageArea::Parameters).address;
    auto block = step.image.section(SectionId::Parameters).bytes();
    // The string slots the Reservation boxes keep.
    const std::array<std::pair<bool, StorageArea>, 2> slots{{
        {step.boxes.serialNumber, StorageArea::SerialNumberString},
        {step.boxes.manufacturer, StorageArea::ManufacturerString},
    }};
    for (const auto& [kept, area] : slots) {
        if (!kept)
            continue;
        const auto slot = layout.at(area);
        // A slot that would reach past the parameter block fails the step instead of reading out
        // of the section.
        const auto bytes = Within(block, slot.address - start, slot.length);
        if (!bytes)
            return Fail(MessageOf(ParameterMessage::DeviceParameterInvalid));
        if (auto read = storage.read(slot.address, *bytes); !read)
            return read;
    }
    return Done();
}

} // namespace

Result<void> BackupFixedDeviceData(const BurnStep& step, const RomVersion& version) {
    const StorageLayout& layout = SerialFlashLayout(version);
    const BackendClass backend = ClassifyBackend(version);
    const bool fixed2048 = backend == BackendClass::Fixed2048;
    BurnImage& image = step.image;
    StorageAccess storage(step.lib, MemoryKind::SerialFlash);

    // The descriptor is kept whenever no file supplies it. Fixed2048 also needs its Reservation
    // box, while the other fixed backends keep it without one.
    const bool keepDescriptor =
        !image.DescriptorFromFile && (!fixed2048 || step.boxes.keepDescriptor);
    // Each pair tells whether the area is read from the device. The three defect areas go together
    // and only on Fixed2048.
    const std::array<std::pair<bool, StorageArea>, 7> areas{{
        {!image.RomCodeFromFile, StorageArea::RomCode},
        {keepDescriptor, StorageArea::Descriptor},
        {!image.SensorTableFromFile, StorageArea::Sensor},
        {fixed2048 && step.boxes.defectPositions, StorageArea::Defect},
        {fixed2048 && step.boxes.defectPositions, StorageArea::DefectSxga},
        {fixed2048 && step.boxes.defectPositions, StorageArea::DefectVga},
        {step.boxes.customSpace, StorageArea::Custom},
    }};
    if (auto read = readParameters(storage, step, layout); !read)
        return read;
    return ReadAreas(storage, image, layout, areas);
}

Result<void> BackupDeviceData(const BurnStep& step) {
    // Every step reads the ROM version first, and a failure passes its message on as the step's
    // failure.
    const auto version = ReadStepRomVersion(step.lib);
    if (!version)
        return Fail(version.message());
    return IsCompactBackend(*version) ? BackupCompactDeviceData(step, *version)
                                      : BackupFixedDeviceData(step, *version);
}

} // namespace tindrel
