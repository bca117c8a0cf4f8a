#include "burn/CompactStrings.h"
#include "burn/ComposeAndProgram.h"
#include "burn/StorageAccess.h"
#include "image/SensorDirectory.h"
#include "params/CompactChain.h"
#include "params/ParameterMessages.h"
#include "sources/SourceMessages.h"

#include <algorithm>

namespace tindrel {
namespace {

constexpr std::uint32_t kRomAddress = 0x6000;
// The ROM code's first 16 bytes are written by the verify; the rest goes in two requests.
constexpr std::size_t kFirstBytes = 16;
constexpr std::size_t kRomHead = 64;
constexpr std::uint32_t kIspIqAddress = 0x3000;
constexpr std::size_t kIspIqProbe = 8;

bool writeParameters(StorageAccess& storage, const BurnStep& step, ParameterLayout layout,
                     MemoryKind kind, std::size_t length) {
    const auto block = std::as_const(step.image).section(SectionId::Parameters).bytes();
    if (kind == MemoryKind::Eeprom) {
        step.parameters.EepromCapacity = EepromCapacityOf(block);
        if (length > static_cast<std::size_t>(step.parameters.EepromCapacity)) {
            step.sink.message(MessageOf(ParameterMessage::LargerThanEeprom));
            return false;
        }
        return storage.write(0, block.first(length));
    }
    const std::size_t record = length < block.size() ? block[length] : 0;
    const auto application = Within(block, length, record);
    const auto driver = Within(block, length + record, compact::kDriverParametersSize);
    const auto video =
        Within(block, length + record + compact::kDriverParametersSize, compact::kVideoControlSize);
    if (!application || !driver || !video) {
        step.sink.message(MessageOf(ParameterMessage::DeviceParameterInvalid));
        return false;
    }
    return storage.write(0, block.first(length)) &&
           storage.write(compact::kApplicationParametersAddress, *application) &&
           storage.write(compact::kDriverParametersAddress, *driver) &&
           (layout != ParameterLayout::CompactVideo ||
            storage.write(compact::kVideoControlAddress, *video));
}

bool writeSensorTable(StorageAccess& storage, const BurnStep& step, MemoryKind kind,
                      std::size_t length) {
    BurnImage& image = step.image;
    auto sensor = image.section(SectionId::Sensor).bytes();
    if (image.StringsRepaired) {
        const int headerSize = 2 * sensor[0] + 3;
        const int first = sensor[1] << 8 | sensor[2];
        MoveSensorDirectory(sensor, static_cast<int>(length) + headerSize - first);
    }
    const bool eeprom = kind == MemoryKind::Eeprom;
    const std::size_t limit = eeprom ? static_cast<std::size_t>(step.parameters.EepromCapacity)
                                     : compact::kSerialFlashArea;
    const auto tableLength = static_cast<std::size_t>(std::max(image.SensorTableLength, 0));
    if (length + tableLength > limit || tableLength > sensor.size()) {
        step.sink.message(
            MessageOf(eeprom ? SourceMessage::LargerThanEeprom : SourceMessage::LargerThan4K));
        return false;
    }
    return storage.write(static_cast<std::uint32_t>(length), sensor.first(tableLength));
}

bool writeRomAndIspIq(StorageAccess& storage, const BurnImage& image, BackendClass backend) {
    const auto rom = image.section(SectionId::RomCode).bytes();
    if (!storage.write(kRomAddress + kFirstBytes,
                       rom.subspan(kFirstBytes, kRomHead - kFirstBytes)) ||
        !storage.write(kRomAddress + kRomHead, rom.subspan(kRomHead)))
        return false;
    const auto iq = image.section(SectionId::IspIq).bytes();
    if (backend != BackendClass::CompactVideo ||
        std::all_of(iq.begin(), iq.begin() + kIspIqProbe, [](std::uint8_t b) { return b == 0xFF; }))
        return true;
    return storage.write(kIspIqAddress, iq);
}

} // namespace

bool ComposeCompact(const BurnStep& step, const RomVersion& version) {
    BurnImage& image = step.image;
    const BackendClass backend = ClassifyBackend(version);
    const ParameterLayout layout = LayoutOf(backend);
    if (image.WholeEepromImage) {
        StorageAccess eeprom(step.lib, MemoryKind::Eeprom, step.sink);
        const auto length = std::min<std::size_t>(
            static_cast<std::size_t>(std::max(step.parameters.EepromCapacity, 0)),
            image.section(SectionId::RomCode).size());
        return eeprom.write(0,
                            std::as_const(image).section(SectionId::RomCode).bytes().first(length));
    }
    auto block = image.section(SectionId::Parameters).bytes();
    auto length = NormaliseCompactLength(block, layout);
    const auto kind = ProbeStepStorage(step.lib, step.sink);
    if (!kind)
        return false;
    if (RepairCompactStrings(block))
        image.StringsRepaired = true;
    if (image.StringsRepaired) {
        length = RebuildCompactTail(block, layout);
        if (length)
            step.parameters.ParameterLength = static_cast<int>(*length);
    }
    if (*kind != MemoryKind::SerialFlash && *kind != MemoryKind::Eeprom)
        return true;
    if (!length) {
        step.sink.message(MessageOf(ParameterMessage::DeviceParameterInvalid));
        return false;
    }
    StorageAccess storage(step.lib, *kind, step.sink);
    if (!writeParameters(storage, step, layout, *kind, *length))
        return false;
    if (image.BurnSensorTable && !writeSensorTable(storage, step, *kind, *length))
        return false;
    return *kind == MemoryKind::Eeprom || writeRomAndIspIq(storage, image, backend);
}

} // namespace tindrel
