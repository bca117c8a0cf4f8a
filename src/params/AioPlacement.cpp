/*
 * Lays the parameter block, and on compact backends the sensor table, into the all-in-one image
 * section at the addresses the storage layouts give. PlaceParametersInAio picks the path. Fixed
 * layouts copy the block, split in two on Fixed2048, to its parameter areas. Compact layouts write
 * the base part and sensor table from address 0, then on serial flash add the application record,
 * driver parameters and video control data. The result is the image bytes to burn, or nothing when
 * a range leaves its section or the state is unusable.
 */
#include "params/AioPlacement.h"

#include "image/StorageLayout.h"
#include "params/CompactChain.h"
#include "params/ParameterLayout.h"
#include "params/ParameterMessages.h"

#include <algorithm>

namespace tindrel {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Copies length bytes of the block from offset into the image at address; false when either range
// leaves its section.
bool copyArea(SourceSection& aio, std::size_t address, const SourceSection& block,
              std::size_t offset, std::size_t length) {
    // range gives an empty span on a bad range, which the size test catches; a length of 0 writes
    // nothing and succeeds.
    const Bytes bytes = block.range(offset, length);
    return bytes.size() == length && aio.write(address, bytes);
}

// Erases [from, to) of the image; false when it leaves the image.
bool erase(SourceSection& aio, std::size_t from, std::size_t to) {
    // An empty or inverted range is not an error: it arises when the data already reaches the
    // area's end.
    if (from >= to)
        return true;
    const auto area = aio.range(from, to - from);
    std::fill(area.begin(), area.end(), kErasedByte);
    // When [from, to) leaves the image, range gives an empty span, nothing is erased and the size
    // test fails.
    return area.size() == to - from;
}

// The block at the places of the fixed layout; the Fixed2048 layouts keep its upper half apart.
bool placeFixed(SourceSection& aio, const SourceSection& block, const RomVersion& version) {
    const auto& layout = SerialFlashLayout(version);
    const auto lower = layout.find(StorageArea::Parameters);
    if (!lower || !copyArea(aio, lower->address, block, 0, lower->length))
        return false;
    const auto upper = layout.find(StorageArea::ParametersUpper);
    // Layouts without an upper half succeed once the lower part is copied.
    return !upper ||
           copyArea(aio, upper->address, block, kFixed2048UpperParameterOffset, upper->length);
}

// The base part and the sensor table from address 0, 0xFF behind them up to areaEnd.
bool placeBaseAndSensor(SourceSection& aio, const SourceSection& block, std::size_t baseLength,
                        Bytes sensor, std::size_t sensorLength, std::size_t areaEnd,
                        ParameterMessage tooLarge, MessageSink& sink) {
    // Reported but not fatal: the sensor table is cut to fit. E.g. base 0x300, sensor 0xE00 and
    // areaEnd 0x1000 leave room 0xD00, so 0xD00 bytes are kept.
    if (baseLength + sensorLength > areaEnd)
        sink.message(MessageOf(tooLarge));
    // Guards the unsigned subtraction: a base part longer than areaEnd leaves no room for the
    // sensor table.
    const std::size_t room = areaEnd > baseLength ? areaEnd - baseLength : 0;
    const std::size_t kept = std::min({sensorLength, room, sensor.size()});
    return copyArea(aio, 0, block, 0, baseLength) && aio.write(baseLength, sensor.first(kept)) &&
           erase(aio, baseLength + kept, areaEnd);
}

// The application parameters record, the driver parameters and, for CompactVideo, the video
// control data at their serial-flash addresses.
bool placeSerialFlashTail(SourceSection& aio, const SourceSection& block, std::size_t baseLength,
                          ParameterLayout layout) {
    // The byte just behind the base part is the record's length; without it the block ends at the
    // base part.
    const Bytes lengthByte = block.range(baseLength, 1);
    if (lengthByte.empty())
        return false;
    const std::size_t record = lengthByte[0];
    // The driver parameters follow the record in the block: base 0x200 and length byte 0x40 put
    // them at block offset 0x240.
    const std::size_t driverAt = baseLength + record;
    const StorageLayout& areas = CompactSerialFlashLayout(layout);
    const std::uint32_t application = areas.at(StorageArea::ApplicationParameters).address;
    const std::uint32_t driver = areas.at(StorageArea::DriverParameters).address;
    // The gap between the record's end and the driver address is erased, e.g. a 0x40-byte record
    // at 0x5100 with the driver at 0x5500 erases 0x5140..0x54FF.
    const bool placed = copyArea(aio, application, block, baseLength, record) &&
                        erase(aio, application + record, driver) &&
                        copyArea(aio, driver, block, driverAt, compact::kDriverParametersSize);
    // Only a layout holding a VideoControl area takes the video data, which follows the driver
    // parameters in the block.
    const auto video = areas.find(StorageArea::VideoControl);
    if (!placed || !video)
        return placed;
    return copyArea(aio, video->address, block, driverAt + compact::kDriverParametersSize,
                    compact::kVideoControlSize);
}

} // namespace

std::optional<std::span<const std::uint8_t>>
PlaceParametersInAio(BurnImage& image, const ParameterState& state, const RomVersion& version,
                     MemoryKind storage, MessageSink& sink) {
    SourceSection& aio = image.section(SectionId::AllInOne);
    const SourceSection& block = image.section(SectionId::Parameters);
    const ParameterLayout layout = LayoutOf(ClassifyBackend(version));
    if (!IsCompactLayout(layout)) {
        if (!placeFixed(aio, block, version))
            return std::nullopt;
        return aio.bytes();
    }

    // ParameterLength is the base part's length; zero, negative or longer than the block leaves
    // nothing valid to place.
    if (state.ParameterLength <= 0 ||
        static_cast<std::size_t>(state.ParameterLength) > block.size())
        return std::nullopt;
    const auto baseLength = static_cast<std::size_t>(state.ParameterLength);
    const auto sensor = image.section(SectionId::Sensor).bytes();
    // A negative sensor table length counts as no table.
    const auto sensorLength = static_cast<std::size_t>(std::max(image.SensorTableLength, 0));

    if (storage == MemoryKind::Eeprom) {
        // The EEPROM image is as long as the EEPROM, limited to the image section; a negative
        // capacity gives 0.
        const auto capacity =
            std::min(static_cast<std::size_t>(std::max(state.EepromCapacity, 0)), aio.size());
        if (!placeBaseAndSensor(aio, block, baseLength, sensor, sensorLength, capacity,
                                ParameterMessage::EepromImageTooLarge, sink))
            return std::nullopt;
        // Only the first capacity bytes go back, since the EEPROM holds nothing else.
        return aio.range(0, capacity);
    }
    if (storage != MemoryKind::SerialFlash)
        return std::nullopt;
    // Checked before any write, so a block it rejects leaves the image as it was.
    if (!CompactTailLength(block.bytes(), baseLength, layout))
        return std::nullopt;
    // On serial flash the base part and sensor table must fit the CompactBase area's length; the
    // tail areas follow.
    if (!placeBaseAndSensor(aio, block, baseLength, sensor, sensorLength,
                            CompactSerialFlashLayout(layout).at(StorageArea::CompactBase).length,
                            ParameterMessage::FlashImageTooLarge, sink) ||
        !placeSerialFlashTail(aio, block, baseLength, layout))
        return std::nullopt;
    return aio.bytes();
}

} // namespace tindrel
