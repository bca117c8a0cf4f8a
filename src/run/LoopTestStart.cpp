#include "run/LoopTestStart.h"

#include "burn/StorageAccess.h"
#include "common/TextNumber.h"
#include "device/DeviceConnection.h"
#include "params/CompactChain.h"
#include "params/ParameterLayout.h"
#include "run/EepromProbe.h"

#include <climits>

namespace tindrel {
namespace {

// The EEPROM bytes read for the family marker: the version byte and the three marker bytes.
constexpr std::size_t kMarkerBytes = 4;

// Reads the start of the block from the EEPROM and, without the family marker, probes the
// EEPROM's size for a whole-EEPROM run; the write protection is lifted meanwhile.
bool checkEepromBlock(TindrelLib& lib, MessageSink& sink, BackendClass backend, BurnImage& image,
                      ParameterState& parameters) {
    std::uint16_t status = 0xFFFF;
    std::uint8_t protection = 0;
    lib.SetWriteProtect(false, status, protection);
    auto block = image.section(SectionId::Parameters).bytes();
    StorageAccess eeprom(lib, MemoryKind::Eeprom);
    const auto read = eeprom.read(0, block.first(kMarkerBytes));
    if (!read)
        sink.message(read.message());
    bool ready = read.ok();
    if (ready && !HasFamilyMarker(block, LayoutOf(backend))) {
        image.WholeEepromImage = true;
        const auto size = ProbeEepromSize(lib, sink);
        if (size)
            parameters.EepromCapacity = *size;
        ready = size.has_value();
    }
    lib.SetWriteProtect(true, status, protection);
    return ready;
}

} // namespace

int LoopCountOf(std::string_view text) {
    const std::uint32_t count = DecCStringToDec(text).value;
    return count > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}

bool PrepareLoopTestStorage(TindrelLib& lib, MessageSink& sink, BurnImage& image,
                            ParameterState& parameters, bool parametersFromDevice) {
    DeviceConnection connection(lib, sink, InitFailureText::Capitalised);
    if (connection.open() != OpenStatus::Open)
        return false;
    const BackendClass backend = connection.backend();
    if (!IsCompactBackend(backend))
        return true;
    if (!connection.probeMemory())
        return false;
    if (connection.memoryKind() != MemoryKind::Eeprom || !parametersFromDevice)
        return true;
    if (!checkEepromBlock(lib, sink, backend, image, parameters)) {
        image.WholeEepromImage = false;
        return false;
    }
    return true;
}

} // namespace tindrel
