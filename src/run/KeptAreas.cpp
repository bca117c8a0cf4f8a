/*
 * Decides which storage ranges a burn takes from the camera, then uses them to judge and describe
 * a camera's storage image. KeptRanges turns the layout's wanted areas into named address ranges;
 * LostOnCamera, RomCodeIncomplete and CameraOfStorage read ranges out of an image through Within,
 * so a range that leaves the image is skipped.
 */
#include "run/KeptAreas.h"

#include "burn/StorageAccess.h"
#include "image/Crc16.h"
#include "image/StorageLayout.h"
#include "run/SerialNumberText.h"
#include "run/WholeStorage.h"

#include <algorithm>

namespace tindrel {
namespace {

// The compact chain's head, where String 2 (the serial number) sits.
constexpr std::size_t kCompactChainHead = 0x100;

// Only a compact backend on an EEPROM uses the compact EEPROM layout of its backend class; every
// other case, a compact backend on serial flash included, uses the version's serial flash layout.
const StorageLayout& LayoutOfStorage(const RomVersion& version, MemoryKind storage) {
    if (IsCompactBackend(version) && storage == MemoryKind::Eeprom)
        return CompactEepromLayout(ClassifyBackend(version));
    return SerialFlashLayout(version);
}

} // namespace

std::vector<KeptRange> KeptRanges(const RomVersion& version, MemoryKind storage,
                                  const BurnImage& image, const ParameterState& parameters,
                                  const ReservationBoxes& boxes) {
    const StorageLayout& layout = LayoutOfStorage(version, storage);
    const bool compact = IsCompactBackend(version);
    const bool fixed2048 = ClassifyBackend(version) == BackendClass::Fixed2048;
    // The serial number is kept when its box is checked, and also whenever no parameters are
    // loaded.
    const bool serial = boxes.serialNumber || !parameters.ParametersLoaded;
    const struct {
        bool wanted;
        StorageArea area;
        const char* name;
    } areas[] = {
        {!image.RomCodeFromFile, StorageArea::RomCode, "rom-code"},
        {!image.RomCodeFromFile, StorageArea::RomCodeFirstBytes, "rom-code-head"},
        {serial && !compact, StorageArea::SerialNumberString, "serial-number"},
        {fixed2048 && boxes.defectPositions, StorageArea::Defect, "defect"},
        {fixed2048 && boxes.defectPositions, StorageArea::DefectSxga, "defect-sxga"},
        {fixed2048 && boxes.defectPositions, StorageArea::DefectVga, "defect-vga"},
        {boxes.customSpace, StorageArea::Custom, "custom-space"},
    };
    std::vector<KeptRange> ranges;
    // On a compact backend the serial number is not a layout area but the chain's first 0x100
    // bytes from address 0, added ahead of the table's entries.
    if (serial && compact)
        ranges.push_back({"serial-number", 0, kCompactChainHead});
    for (const auto& each : areas) {
        // An unwanted area, or one this layout lacks, gives no placement and adds no range.
        const auto placement = each.wanted ? layout.find(each.area) : std::nullopt;
        if (placement)
            ranges.push_back({each.name, placement->address, placement->length});
    }
    return ranges;
}

bool LostOnCamera(std::span<const std::uint8_t> camera, std::span<const std::uint8_t> copy,
                  const std::vector<KeptRange>& ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [&](const KeptRange& range) {
        const auto onCamera = Within(camera, range.address, range.length);
        const auto inCopy = Within(copy, range.address, range.length);
        // Both spans must exist; a range counts as lost only when the camera's bytes are erased
        // and the copy's are not.
        return onCamera && inCopy && IsErased(*onCamera) && !IsErased(*inCopy);
    });
}

bool RomCodeIncomplete(std::span<const std::uint8_t> storage, const RomVersion& version) {
    const StorageLayout& layout = SerialFlashLayout(version);
    const auto rom = layout.find(StorageArea::RomCode);
    const auto first = layout.find(StorageArea::RomCodeFirstBytes);
    if (!rom || !first)
        return false;
    const auto head = Within(storage, first->address, first->length);
    // The body starts right after the first bytes and runs to the end of the ROM code area; a ROM
    // area no longer than its first bytes gives a zero-length body.
    const auto body = Within(storage, first->address + first->length,
                             rom->length > first->length ? rom->length - first->length : 0);
    return head && body && IsErased(*head) && !IsErased(*body);
}

RecoveryCamera CameraOfStorage(std::span<const std::uint8_t> stored, const RomVersion& version,
                               MemoryKind storage, const std::vector<KeptRange>& ranges) {
    const BackendClass backend = ClassifyBackend(version);
    RecoveryCamera camera{version, backend, storage, {}, {}, std::nullopt};
    const auto parameters = SerialFlashLayout(version).find(StorageArea::Parameters);
    // A compact backend reads the serial number from the whole storage; others read it from the
    // serial flash layout's parameters area, and not at all when that area is missing or leaves
    // the image.
    const auto block = IsCompactBackend(backend) ? std::optional(stored)
                       : parameters ? Within(stored, parameters->address, parameters->length)
                                    : std::nullopt;
    if (block)
        camera.serialNumber = SerialNumberText(*block, backend);
    for (const auto& range : ranges) {
        // Only ranges that fit inside the stored bytes get a CRC entry.
        if (Within(stored, range.address, range.length))
            camera.keptAreas.push_back(
                {range.name, Crc16(stored, range.address, range.address + range.length)});
    }
    return camera;
}

} // namespace tindrel
