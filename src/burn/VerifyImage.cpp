/*
 * Reads the device's storage back and compares it with the burn image, by one of two paths that
 * the device's ROM version picks. The fixed path walks a table of layout areas, and the compact
 * path walks parts cut from the parameter block and sections. Both stop at the first difference,
 * and on serial flash both end with CompleteRomCode.
 */
#include "burn/VerifyImage.h"

#include "burn/BurnMessages.h"
#include "burn/FixedAreas.h"
#include "burn/LayoutParts.h"
#include "device/DeviceMessages.h"
#include "params/CompactChain.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

// The timing-table backends leave the parameters' last 8 bytes out of the comparison.
constexpr std::size_t kUncomparedParameterTail = 8;
// Leading bytes checked to decide whether the sensor and parameter sections hold data.
constexpr std::size_t kEmptinessProbe = 4;

struct AreaCheck {
    bool wanted;
    StorageArea area;
    BurnMessage difference;
    // Bytes left out at the area's start and end.
    std::size_t skipFront = 0;
    std::size_t skipBack = 0;
};

Result<void> verifyFixed(const BurnStep& step, const RomVersion& version) {
    BurnImage& image = step.image;
    const StorageLayout& layout = SerialFlashLayout(version);
    const bool fixed2048 = ClassifyBackend(version) == BackendClass::Fixed2048;
    const ReservationBoxes& boxes = step.boxes;
    // Fixed2048 checks descriptors when the keepDescriptor or descriptorFile box is set; other
    // backends check them only when neither the sensor nor the parameter section starts erased.
    const bool descriptors =
        fixed2048 ? boxes.keepDescriptor || boxes.descriptorFile
                  : !image.section(SectionId::Sensor).startsErased(kEmptinessProbe) &&
                        !image.section(SectionId::Parameters).startsErased(kEmptinessProbe);
    using A = StorageArea;
    using M = BurnMessage;
    const bool defects = fixed2048 && boxes.defectPositions;
    const std::size_t firstBytes = layout.at(A::RomCodeFirstBytes).length;
    // Rows run in read-back order, and the two descriptor rows have opposite conditions, so at
    // most one of them runs. The ROM code skips its first bytes, which are left to
    // CompleteRomCode, and only non-Fixed2048 parameters drop their last 8 bytes.
    const std::array<AreaCheck, 10> checks{{
        {true, A::RomCode, M::RomCodeCompare, firstBytes},
        {fixed2048 && descriptors, A::Descriptor, M::DescriptorDataCompare},
        {true, A::Parameters, M::ParametersCompare, 0, fixed2048 ? 0 : kUncomparedParameterTail},
        {fixed2048, A::ParametersUpper, M::ParametersCompare},
        {true, A::Sensor, M::SensorDataCompare},
        {defects, A::Defect, M::DefectPositionCompare},
        {defects, A::DefectSxga, M::DefectPositionCompare},
        {defects, A::DefectVga, M::DefectPositionCompare},
        {!fixed2048 && descriptors, A::Descriptor, M::DescriptorDataCompare},
        {boxes.customSpace, A::Custom, M::CustomSpaceCompare},
    }};
    StorageAccess storage(step.lib, MemoryKind::SerialFlash);
    for (const AreaCheck& check : checks) {
        const auto bytes = AreaBytes(image, layout, check.area);
        if (!check.wanted || !bytes)
            continue;
        // Example: a 256-byte parameter area on a non-Fixed2048 backend compares bytes 0 to 247,
        // and a skipped front also moves the device address.
        const std::size_t length = bytes->size() - check.skipFront - check.skipBack;
        if (auto same = storage.verify(
                layout.find(check.area)->address + static_cast<std::uint32_t>(check.skipFront),
                bytes->subspan(check.skipFront, length), MessageOf(check.difference));
            !same)
            return same;
    }
    return CompleteRomCode(storage, image.section(SectionId::RomCode).bytes(), layout);
}

Result<void> verifyCompact(const BurnStep& step, const RomVersion& version) {
    const BurnImage& image = step.image;
    const auto block = image.section(SectionId::Parameters).bytes();
    const auto& parameters = step.parameters;
    // Compares, from address 0, the ROM code section cut to the EEPROM's capacity, with a negative
    // capacity counting as 0: a capacity of 32768 and a 40000-byte section compare 32768 bytes.
    if (image.WholeEepromImage) {
        StorageAccess eeprom(step.lib, MemoryKind::Eeprom);
        const auto length =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(parameters.EepromCapacity, 0)),
                                  image.section(SectionId::RomCode).size());
        return eeprom.verify(0, image.section(SectionId::RomCode).bytes().first(length),
                             MessageOf(BurnMessage::WholeEepromCompare));
    }
    // A failed probe passes its message on, and any storage but serial flash or EEPROM fails as no
    // memory.
    const auto kind = ProbeStepStorage(step.lib);
    if (!kind)
        return Fail(kind.message());
    if (*kind != MemoryKind::SerialFlash && *kind != MemoryKind::Eeprom)
        return Fail(MessageOf(DeviceMessage::NoMemory));
    StorageAccess storage(step.lib, *kind);
    const auto length = static_cast<std::size_t>(std::max(parameters.ParameterLength, 0));
    const bool flash = *kind == MemoryKind::SerialFlash;
    // The byte after the parameters is the application parameters' length, or 0 past the block:
    // length 0x40 with block[0x40] = 0x20 puts them at 0x40 to 0x5F and the driver parameters from
    // 0x60.
    const std::size_t record = length < block.size() ? block[length] : 0;
    const StorageLayout& areas = SerialFlashLayout(version);
    const auto videoControl = areas.find(StorageArea::VideoControl);
    const auto iqArea = areas.find(StorageArea::IspIq);
    struct Part {
        bool wanted;
        std::uint32_t address;
        std::optional<std::span<const std::uint8_t>> bytes;
        BurnMessage difference;
    };
    const auto sensor = image.section(SectionId::Sensor).bytes();
    const auto iq = image.section(SectionId::IspIq).bytes();
    // On EEPROM only the parameters and a burned sensor table, stored right after them, are
    // compared; the other parts need serial flash.
    const std::array<Part, 6> parts{{
        {true, 0, Within(block, 0, length), BurnMessage::ParametersCompare},
        {flash, areas.at(StorageArea::ApplicationParameters).address, Within(block, length, record),
         BurnMessage::ApplicationParametersCompare},
        {flash, areas.at(StorageArea::DriverParameters).address,
         Within(block, length + record, compact::kDriverParametersSize),
         BurnMessage::DriverParametersCompare},
        {flash && videoControl, videoControl ? videoControl->address : 0,
         Within(block, length + record + compact::kDriverParametersSize,
                compact::kVideoControlSize),
         BurnMessage::VideoControlCompare},
        {image.BurnSensorTable, static_cast<std::uint32_t>(length),
         Within(sensor, 0, static_cast<std::size_t>(std::max(image.SensorTableLength, 0))),
         BurnMessage::SensorDataCompare},
        {flash && iqArea && IspIqHoldsTable(iq, areas), iqArea ? iqArea->address : 0, iq,
         BurnMessage::SensorDataCompare},
    }};
    for (const Part& part : parts) {
        if (!part.wanted)
            continue;
        // A length that leaves the image cannot have been written from it.
        if (!part.bytes)
            return Fail(MessageOf(part.difference));
        if (auto same = storage.verify(part.address, *part.bytes, MessageOf(part.difference));
            !same)
            return same;
    }
    if (!flash)
        return Done();
    const auto rom = image.section(SectionId::RomCode).bytes();
    const auto first = areas.at(StorageArea::RomCodeFirstBytes);
    // Compared from just after the ROM code's first bytes, which CompleteRomCode then handles.
    if (auto same = storage.verify(first.address + first.length, rom.subspan(first.length),
                                   MessageOf(BurnMessage::RomCodeCompare));
        !same)
        return same;
    return CompleteRomCode(storage, rom, areas);
}

} // namespace

// The ROM version read from the device picks the path; a failed read fails with its message.
Result<void> VerifyImage(const BurnStep& step) {
    const auto version = ReadStepRomVersion(step.lib);
    if (!version)
        return Fail(version.message());
    return IsCompactBackend(*version) ? verifyCompact(step, *version) : verifyFixed(step, *version);
}

} // namespace tindrel
