#include "params/AioPlacement.h"

#include "image/StorageLayout.h"
#include "params/CompactChain.h"
#include "params/ParameterLayout.h"
#include "params/ParameterMessages.h"

#include <algorithm>

namespace tindrel {
namespace {

using Bytes = std::span<const std::uint8_t>;

void copyInto(std::span<std::uint8_t> target, std::size_t address, Bytes data) {
    std::copy(data.begin(), data.end(), target.begin() + static_cast<std::ptrdiff_t>(address));
}

void erase(std::span<std::uint8_t> target, std::size_t from, std::size_t to) {
    if (from < to)
        std::fill(target.begin() + static_cast<std::ptrdiff_t>(from),
                  target.begin() + static_cast<std::ptrdiff_t>(to), kErasedByte);
}

Bytes placeFixed(std::span<std::uint8_t> aio, Bytes block, const RomVersion& version) {
    const auto& layout = SerialFlashLayout(version);
    if (const auto lower = layout.find(StorageArea::Parameters))
        copyInto(aio, lower->address, block.first(lower->length));
    if (const auto upper = layout.find(StorageArea::ParametersUpper))
        copyInto(aio, upper->address, block.subspan(kFixed2048UpperParameterOffset, upper->length));
    return aio;
}

// The base part and the sensor table from address 0, 0xFF behind them up to areaEnd.
void placeBaseAndSensor(std::span<std::uint8_t> aio, Bytes base, Bytes sensor,
                        std::size_t sensorLength, std::size_t areaEnd, ParameterMessage tooLarge,
                        MessageSink& sink) {
    copyInto(aio, 0, base);
    if (base.size() + sensorLength > areaEnd)
        sink.message(MessageOf(tooLarge));
    const std::size_t room = areaEnd > base.size() ? areaEnd - base.size() : 0;
    const std::size_t kept = std::min({sensorLength, room, sensor.size()});
    copyInto(aio, base.size(), sensor.first(kept));
    erase(aio, base.size() + kept, areaEnd);
}

} // namespace

std::optional<std::span<const std::uint8_t>>
PlaceParametersInAio(BurnImage& image, const ParameterState& state, const RomVersion& version,
                     MemoryKind storage, MessageSink& sink) {
    const auto aio = image.section(SectionId::AllInOne).bytes();
    const auto block = image.section(SectionId::Parameters).bytes();
    const ParameterLayout layout = LayoutOf(ClassifyBackend(version));
    if (!IsCompactLayout(layout))
        return placeFixed(aio, block, version);

    if (state.ParameterLength <= 0 ||
        static_cast<std::size_t>(state.ParameterLength) > block.size())
        return std::nullopt;
    const auto base = block.first(static_cast<std::size_t>(state.ParameterLength));
    const auto sensor = image.section(SectionId::Sensor).bytes();
    const auto sensorLength = static_cast<std::size_t>(std::max(image.SensorTableLength, 0));

    if (storage == MemoryKind::Eeprom) {
        const auto capacity =
            std::min(static_cast<std::size_t>(std::max(state.EepromCapacity, 0)), aio.size());
        placeBaseAndSensor(aio, base, sensor, sensorLength, capacity,
                           ParameterMessage::EepromImageTooLarge, sink);
        return aio.first(capacity);
    }
    if (storage != MemoryKind::SerialFlash)
        return std::nullopt;
    const auto tail = CompactTailLength(block, base.size(), layout);
    if (!tail)
        return std::nullopt;
    placeBaseAndSensor(aio, base, sensor, sensorLength, compact::kSerialFlashArea,
                       ParameterMessage::FlashImageTooLarge, sink);
    const std::size_t record = block[base.size()];
    const std::size_t driverAt = base.size() + record;
    copyInto(aio, compact::kApplicationParametersAddress, block.subspan(base.size(), record));
    erase(aio, compact::kApplicationParametersAddress + record, compact::kDriverParametersAddress);
    copyInto(aio, compact::kDriverParametersAddress,
             block.subspan(driverAt, compact::kDriverParametersSize));
    if (layout == ParameterLayout::CompactVideo)
        copyInto(
            aio, compact::kVideoControlAddress,
            block.subspan(driverAt + compact::kDriverParametersSize, compact::kVideoControlSize));
    return aio;
}

} // namespace tindrel
