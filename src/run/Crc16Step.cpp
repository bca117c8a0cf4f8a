#include "run/Crc16Step.h"

#include "image/Crc16.h"
#include "image/StorageLayout.h"
#include "run/RunMessages.h"

#include <algorithm>
#include <vector>

namespace tindrel {

bool Crc16Step(TindrelLib& lib, BurnImage& image, const RomVersion& version, MemoryKind storage,
               bool burnToDevice, MessageSink& sink) {
    const BackendClass backend = ClassifyBackend(version);
    if (!BuildCrc16Table(image, backend, storage) || !burnToDevice)
        return true;
    const auto placement = SerialFlashLayout(version).find(StorageArea::Crc16Table);
    const std::size_t length = Crc16TableLength(backend, storage);
    if (!placement || length == 0 || length > placement->length)
        return true;
    const auto table = image.section(SectionId::Crc16Table).range(0, length);
    std::vector<std::uint8_t> written(table.begin(), table.end());
    if (!lib.ReqToDriver(request::WriteSerialFlash, placement->address, written)) {
        sink.message(MessageOf(RunMessage::Crc16WriteFailed));
        return false;
    }
    std::vector<std::uint8_t> readBack(length, 0);
    if (!lib.ReqToDriver(request::ReadSerialFlash, placement->address, readBack)) {
        sink.message(MessageOf(RunMessage::Crc16ReadFailed));
        return false;
    }
    if (!std::equal(table.begin(), table.end(), readBack.begin(), readBack.end())) {
        sink.message(MessageOf(RunMessage::Crc16Compare));
        return false;
    }
    return true;
}

} // namespace tindrel
