/*
 * Composes and burns the image for compact backends. A whole-EEPROM image is written as its
 * ROM-code section alone, clipped to the EEPROM capacity. Otherwise the parameter block's length
 * is normalised, and the block's strings are repaired and its tail rebuilt when needed. That
 * length then drives every later write: the parameter parts go first, the sensor table lands right
 * behind the parameters at address length, and on serial flash the ROM code body and ISP IQ table
 * follow. On an EEPROM, writeParameters must run before writeSensorTable, because it stores the
 * capacity the table is checked against.
 */
#include "burn/CompactStrings.h"
#include "burn/ComposeAndProgram.h"
#include "burn/LayoutParts.h"
#include "burn/StorageAccess.h"
#include "image/SensorDirectory.h"
#include "params/CompactChain.h"
#include "params/ParameterMessages.h"
#include "sources/SourceMessages.h"

#include <algorithm>

namespace tindrel {
namespace {

// On an EEPROM the capacity derived from the block is stored in step.parameters before the check,
// and only the first length bytes are written at 0. On serial flash the block is cut behind those
// bytes: the byte at length gives the application part's size (that byte included), and the driver
// and video parts of fixed size follow. Example: length 0x80 and block[0x80] = 0x10 put the
// application part at 0x80..0x8F and the driver part from 0x90.
Result<void> writeParameters(StorageAccess& storage, const BurnStep& step,
                             const StorageLayout& areas, MemoryKind kind, std::size_t length) {
    const auto block = std::as_const(step.image).section(SectionId::Parameters).bytes();
    if (kind == MemoryKind::Eeprom) {
        step.parameters.EepromCapacity = EepromCapacityOf(block);
        if (length > static_cast<std::size_t>(step.parameters.EepromCapacity))
            return Fail(MessageOf(ParameterMessage::LargerThanEeprom));
        return storage.write(0, block.first(length));
    }
    // At or past the block's end the record size is taken as 0.
    const std::size_t record = length < block.size() ? block[length] : 0;
    const auto application = Within(block, length, record);
    const auto driver = Within(block, length + record, compact::kDriverParametersSize);
    const auto video =
        Within(block, length + record + compact::kDriverParametersSize, compact::kVideoControlSize);
    // Any part that runs past the block fails the step before anything is written; the video part
    // is checked even when the layout has no area for it.
    if (!application || !driver || !video)
        return Fail(MessageOf(ParameterMessage::DeviceParameterInvalid));
    const auto videoControl = areas.find(StorageArea::VideoControl);
    const struct {
        bool wanted;
        std::uint32_t address;
        std::span<const std::uint8_t> bytes;
    } parts[] = {
        {true, 0, block.first(length)},
        {true, areas.at(StorageArea::ApplicationParameters).address, *application},
        {true, areas.at(StorageArea::DriverParameters).address, *driver},
        {videoControl.has_value(), videoControl ? videoControl->address : 0, *video},
    };
    // Parts are written in array order, the head at address 0 first; an unwanted part is skipped.
    for (const auto& part : parts) {
        if (!part.wanted)
            continue;
        if (auto written = storage.write(part.address, part.bytes); !written)
            return written;
    }
    return Done();
}

// The table is written right behind the parameters, at address length. After a string repair the
// directory is shifted by where its first table should now start minus where it says it starts.
// Example: with 2 tables the header is 7 bytes, so length 0x90 and a stored first address 0x87
// give 0x90 + 7 - 0x87 = 0x10.
Result<void> writeSensorTable(StorageAccess& storage, const BurnStep& step,
                              const StorageLayout& areas, MemoryKind kind, std::size_t length) {
    BurnImage& image = step.image;
    auto sensor = image.section(SectionId::Sensor).bytes();
    if (image.StringsRepaired) {
        const int headerSize = 2 * sensor[0] + 3;
        const int first = sensor[1] << 8 | sensor[2];
        MoveSensorDirectory(sensor, static_cast<int>(length) + headerSize - first);
    }
    const bool eeprom = kind == MemoryKind::Eeprom;
    // The EEPROM limit is the capacity writeParameters just stored; serial flash is bounded by the
    // CompactBase area.
    const std::size_t limit = eeprom ? static_cast<std::size_t>(step.parameters.EepromCapacity)
                                     : areas.at(StorageArea::CompactBase).length;
    // A negative table length counts as 0, which writes nothing and succeeds.
    const auto tableLength = static_cast<std::size_t>(std::max(image.SensorTableLength, 0));
    if (length + tableLength > limit || tableLength > sensor.size())
        return Fail(
            MessageOf(eeprom ? SourceMessage::LargerThanEeprom : SourceMessage::LargerThan4K));
    return storage.write(static_cast<std::uint32_t>(length), sensor.first(tableLength));
}

// The ROM code's first bytes are left out here. The IQ table is written only when the layout has
// an IspIq area and the section's probe bytes are not all erased; otherwise this succeeds without
// writing it.
Result<void> writeRomAndIspIq(StorageAccess& storage, const BurnImage& image,
                              const StorageLayout& areas) {
    if (auto written = WriteRomCodeBody(storage, image.section(SectionId::RomCode).bytes(), areas);
        !written)
        return written;
    const auto iqArea = areas.find(StorageArea::IspIq);
    const auto iq = image.section(SectionId::IspIq).bytes();
    if (!iqArea || !IspIqHoldsTable(iq, areas))
        return Done();
    return storage.write(iqArea->address, iq);
}

} // namespace

Result<void> ComposeCompact(const BurnStep& step, const RomVersion& version) {
    BurnImage& image = step.image;
    const BackendClass backend = ClassifyBackend(version);
    const ParameterLayout layout = LayoutOf(backend);
    if (image.WholeEepromImage) {
        StorageAccess eeprom(step.lib, MemoryKind::Eeprom);
        // A negative capacity clamps to 0, so the write is empty and succeeds.
        const auto length = std::min<std::size_t>(
            static_cast<std::size_t>(std::max(step.parameters.EepromCapacity, 0)),
            image.section(SectionId::RomCode).size());
        return eeprom.write(0,
                            std::as_const(image).section(SectionId::RomCode).bytes().first(length));
    }
    auto block = image.section(SectionId::Parameters).bytes();
    auto length = NormaliseCompactLength(block, layout);
    const auto kind = ProbeStepStorage(step.lib);
    if (!kind)
        return Fail(kind.message());
    // The repaired flag is never cleared here, so any later call with this image rebuilds the tail
    // even when nothing needed repair that time.
    if (RepairCompactStrings(block))
        image.StringsRepaired = true;
    if (image.StringsRepaired) {
        // The rebuilt length replaces the normalised one; only a successful rebuild updates
        // ParameterLength.
        length = RebuildCompactTail(block, layout);
        if (length)
            step.parameters.ParameterLength = static_cast<int>(*length);
    }
    // Other storage kinds get nothing written and succeed, though the repairs above have already
    // changed the image.
    if (*kind != MemoryKind::SerialFlash && *kind != MemoryKind::Eeprom)
        return Done();
    if (!length)
        return Fail(MessageOf(ParameterMessage::DeviceParameterInvalid));
    StorageAccess storage(step.lib, *kind);
    const StorageLayout& areas = SerialFlashLayout(backend, false);
    if (auto written = writeParameters(storage, step, areas, *kind, *length); !written)
        return written;
    if (image.BurnSensorTable) {
        if (auto written = writeSensorTable(storage, step, areas, *kind, *length); !written)
            return written;
    }
    // An EEPROM holds only the parameters and the sensor table.
    if (*kind == MemoryKind::Eeprom)
        return Done();
    return writeRomAndIspIq(storage, image, areas);
}

} // namespace tindrel
