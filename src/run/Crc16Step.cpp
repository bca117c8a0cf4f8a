/*
 * Builds the image's CRC16 table for the given storage and, on a device burn, checks it on the
 * serial flash by writing it and reading it back, with every skipped case ending in success.
 */
#include "run/Crc16Step.h"

#include "image/Crc16.h"
#include "image/StorageLayout.h"
#include "run/RunMessages.h"

#include <algorithm>
#include <vector>

namespace tindrel {

Result<void> Crc16Step(TindrelLib& lib, BurnImage& image, const RomVersion& version,
                       MemoryKind storage, bool burnToDevice) {
    const BackendClass backend = ClassifyBackend(version);
    // When BuildCrc16Table reports false, or the pass does not burn the device, the step succeeds
    // without any driver request.
    if (!BuildCrc16Table(image, backend, storage) || !burnToDevice)
        return Done();
    const auto placement = SerialFlashLayout(version).find(StorageArea::Crc16Table);
    const std::size_t length = Crc16TableLength(backend, storage);
    // A layout with no CRC16 area, a zero table length, or a table longer than its area is skipped
    // with success instead of being written.
    if (!placement || length == 0 || length > placement->length)
        return Done();
    const auto table = image.section(SectionId::Crc16Table).range(0, length);
    std::vector<std::uint8_t> written(table.begin(), table.end());
    if (!lib.ReqToDriver(request::WriteSerialFlash, placement->address, written))
        return Fail(MessageOf(RunMessage::Crc16WriteFailed));
    std::vector<std::uint8_t> readBack(length, 0);
    if (!lib.ReqToDriver(request::ReadSerialFlash, placement->address, readBack))
        return Fail(MessageOf(RunMessage::Crc16ReadFailed));
    // Both buffers hold length bytes, so this compares byte for byte.
    if (!std::equal(table.begin(), table.end(), readBack.begin(), readBack.end()))
        return Fail(MessageOf(RunMessage::Crc16Compare));
    return Done();
}

} // namespace tindrel
