#include "run/EepromProbe.h"

#include "device/DeviceMessages.h"
#include "run/StartMessages.h"

namespace tindrel {
namespace {

bool readByte(TindrelLib& lib, std::uint32_t address, std::uint8_t& value) {
    return lib.ReqToDriver(request::ReadEeprom, address, std::span(&value, 1));
}

bool writeByte(TindrelLib& lib, std::uint32_t address, std::uint8_t value) {
    return lib.ReqToDriver(request::WriteEeprom, address, std::span(&value, 1));
}

// Writes the marker at address and reads it back; the byte that was there is put back, so the
// probe leaves the EEPROM as it found it. Nothing when a request failed.
std::optional<bool> keepsMarker(TindrelLib& lib, std::uint32_t address) {
    std::uint8_t original = 0;
    std::uint8_t readBack = 0;
    if (!readByte(lib, address, original) || !writeByte(lib, address, kEepromProbeByte) ||
        !readByte(lib, address, readBack))
        return std::nullopt;
    if (original != kEepromProbeByte && !writeByte(lib, address, original))
        return std::nullopt;
    return readBack == kEepromProbeByte;
}

} // namespace

std::optional<int> ProbeEepromSize(TindrelLib& lib, MessageSink& sink) {
    for (const int size : kProbedEepromSizes) {
        const auto kept = keepsMarker(lib, static_cast<std::uint32_t>(size - 1));
        if (!kept) {
            sink.message(MessageOf(DeviceMessage::RequestFailed));
            return std::nullopt;
        }
        if (*kept) {
            sink.message(MessageOf(StartMessage::EepromSize, {size}));
            return size;
        }
    }
    sink.message(MessageOf(StartMessage::EepromSizeUnknown));
    return std::nullopt;
}

} // namespace tindrel
