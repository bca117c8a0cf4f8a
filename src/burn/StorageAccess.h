#pragma once

#include "common/Result.h"
#include "device/Backend.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tindrel {

// Reads and writes one storage kind through the library, each area in one request: requests 7
// and 6 on the serial flash, 13 and 12 on an EEPROM. A failed request fails with "Request to
// Driver Failed!".
class StorageAccess {
public:
    StorageAccess(TindrelLib& lib, MemoryKind kind);

    Result<void> read(std::uint32_t address, std::span<std::uint8_t> into);
    Result<void> write(std::uint32_t address, std::span<const std::uint8_t> bytes);
    // Reads the length of expected at address and compares; a failed read or a difference fails
    // with its message.
    Result<void> verify(std::uint32_t address, std::span<const std::uint8_t> expected,
                        const Message& difference);

    TindrelLib& lib() { return lib_; }

private:
    TindrelLib& lib_;
    std::uint8_t readRequest_;
    std::uint8_t writeRequest_;
};

// The subrange [offset, offset + length) of bytes, or nothing when it would leave them.
std::optional<std::span<std::uint8_t>> Within(std::span<std::uint8_t> bytes, std::size_t offset,
                                              std::size_t length);
std::optional<std::span<const std::uint8_t>> Within(std::span<const std::uint8_t> bytes,
                                                    std::size_t offset, std::size_t length);

} // namespace tindrel
