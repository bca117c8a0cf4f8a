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

bool putBack(TindrelLib& lib, std::uint32_t address, std::uint8_t original) {
    return original == kEepromProbeByte || writeByte(lib, address, original);
}

Message notPutBack(std::uint32_t address, std::uint8_t original) {
    return MessageOf(StartMessage::EepromByteNotPutBack, {address, original, kEepromProbeByte});
}

// Writes the marker at address and reads it back. Once the marker is written, the byte that was
// there is put back on every way out, a failed or thrown read-back included, before anything is
// shown, so the probe leaves the EEPROM as it found it; a byte that cannot be put back is
// reported. Nothing when a request failed (its messages shown).
std::optional<bool> keepsMarker(TindrelLib& lib, std::uint32_t address, MessageSink& sink) {
    std::uint8_t original = 0;
    if (!readByte(lib, address, original) || !writeByte(lib, address, kEepromProbeByte)) {
        sink.message(MessageOf(DeviceMessage::RequestFailed));
        return std::nullopt;
    }
    std::uint8_t readBack = 0;
    bool read = false;
    try {
        read = readByte(lib, address, readBack);
    } catch (...) {
        if (!putBack(lib, address, original))
            sink.message(notPutBack(address, original));
        throw;
    }
    const bool restored = putBack(lib, address, original);
    if (!read)
        sink.message(MessageOf(DeviceMessage::RequestFailed));
    if (!restored)
        sink.message(notPutBack(address, original));
    if (!read || !restored)
        return std::nullopt;
    return readBack == kEepromProbeByte;
}

} // namespace

std::optional<int> ProbeEepromSize(TindrelLib& lib, MessageSink& sink) {
    for (const int size : kProbedEepromSizes) {
        const auto kept = keepsMarker(lib, static_cast<std::uint32_t>(size - 1), sink);
        if (!kept)
            return std::nullopt;
        if (*kept) {
            sink.message(MessageOf(StartMessage::EepromSize, {size}));
            return size;
        }
    }
    sink.message(MessageOf(StartMessage::EepromSizeUnknown));
    return std::nullopt;
}

} // namespace tindrel
