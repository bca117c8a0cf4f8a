#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tindrel {

// A small EEPROM behind a 16-bit address. Addresses at or beyond its size do not wrap: writes
// there have no effect and reads give 0xFF, so a transfer that straddles the end moves the bytes
// inside and reads 0xFF for the rest. That is what lets a size probe (write 0x78 at the last
// address of 1024, 512, 256, ... bytes and read it back) find the real size.
class Eeprom {
public:
    static constexpr std::uint32_t AddressSpace = 0x10000;

    explicit Eeprom(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::span<const std::uint8_t> bytes() const { return bytes_; }
    // False, with nothing moved, when the range leaves the 16-bit address space.
    bool write(std::uint32_t address, std::span<const std::uint8_t> data);
    bool read(std::uint32_t address, std::span<std::uint8_t> data) const;

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace tindrel
