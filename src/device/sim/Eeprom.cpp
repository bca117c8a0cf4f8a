/*
 * Checks each transfer against the 16-bit address space, then copies byte by byte; writes beyond
 * the stored size are skipped and such reads give 0xFF.
 */
#include "device/sim/Eeprom.h"

namespace tindrel {
namespace {

// Testing address first keeps the subtraction from wrapping; address 0xFFFF with length 2 leaves
// room for 1 byte, so it fails.
bool inAddressSpace(std::uint32_t address, std::size_t length) {
    return address <= Eeprom::AddressSpace && length <= Eeprom::AddressSpace - address;
}

} // namespace

bool Eeprom::write(std::uint32_t address, std::span<const std::uint8_t> data) {
    if (!inAddressSpace(address, data.size()))
        return false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (address + i < bytes_.size())
            bytes_[address + i] = data[i];
    }
    return true;
}

bool Eeprom::read(std::uint32_t address, std::span<std::uint8_t> data) const {
    if (!inAddressSpace(address, data.size()))
        return false;
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = address + i < bytes_.size() ? bytes_[address + i] : std::uint8_t{0xFF};
    return true;
}

} // namespace tindrel
