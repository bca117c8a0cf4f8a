/*
 * Drives one storage kind through the library's driver requests, choosing the read and write
 * request codes once in the constructor. read, write and verify each issue one request, and
 * succeed without a request on an empty span. Within gives the bounds-checked subranges used
 * throughout the burn code.
 */
#include "burn/StorageAccess.h"

#include "device/DeviceMessages.h"

#include <algorithm>
#include <vector>

namespace tindrel {

StorageAccess::StorageAccess(TindrelLib& lib, MemoryKind kind)
    : lib_(lib),
      readRequest_(kind == MemoryKind::Eeprom ? request::ReadEeprom : request::ReadSerialFlash),
      writeRequest_(kind == MemoryKind::Eeprom ? request::WriteEeprom : request::WriteSerialFlash) {
}

Result<void> StorageAccess::read(std::uint32_t address, std::span<std::uint8_t> into) {
    // A true from ReqToDriver means the request went through.
    if (into.empty() || lib_.ReqToDriver(readRequest_, address, into))
        return Done();
    return Fail(MessageOf(DeviceMessage::RequestFailed));
}

Result<void> StorageAccess::write(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    // The library's request takes a writable buffer; it gets a copy.
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    if (copy.empty() || lib_.ReqToDriver(writeRequest_, address, copy))
        return Done();
    return Fail(MessageOf(DeviceMessage::RequestFailed));
}

Result<void> StorageAccess::verify(std::uint32_t address, std::span<const std::uint8_t> expected,
                                   const Message& difference) {
    // The buffer is sized to expected, so the read fetches exactly the bytes to compare.
    std::vector<std::uint8_t> stored(expected.size());
    if (auto read = this->read(address, stored); !read)
        return read;
    if (std::equal(stored.begin(), stored.end(), expected.begin()))
        return Done();
    return Fail(difference);
}

std::optional<std::span<std::uint8_t>> Within(std::span<std::uint8_t> bytes, std::size_t offset,
                                              std::size_t length) {
    // Written without adding offset and length, so large values cannot wrap. Example: size 10,
    // offset 8, length 3 fails, since 3 > 10 - 8.
    if (offset > bytes.size() || length > bytes.size() - offset)
        return std::nullopt;
    return bytes.subspan(offset, length);
}

std::optional<std::span<const std::uint8_t>> Within(std::span<const std::uint8_t> bytes,
                                                    std::size_t offset, std::size_t length) {
    if (offset > bytes.size() || length > bytes.size() - offset)
        return std::nullopt;
    return bytes.subspan(offset, length);
}

} // namespace tindrel
