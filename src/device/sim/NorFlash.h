#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tindrel {

// The serial flash array: erasing sets bytes to 0xFF, programming can only clear bits. While a
// block-protect bit of the status register is set, the whole array ignores programs and erases.
class NorFlash {
public:
    // stuckAddresses: bytes that programming does not change.
    NorFlash(std::vector<std::uint8_t> bytes, std::uint8_t status,
             std::vector<std::uint32_t> stuckAddresses);

    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::uint8_t status() const { return status_; }
    bool isProtected() const;

    // The write-in-progress and write-enable bits are not stored.
    void writeStatus(std::uint8_t value);
    // Bytes outside the array are left alone.
    void program(std::uint32_t address, std::span<const std::uint8_t> data);
    void erase(std::uint32_t address, std::size_t length);

private:
    bool isStuck(std::uint32_t address) const;

    std::vector<std::uint8_t> bytes_;
    std::uint8_t status_;
    std::vector<std::uint32_t> stuck_;
};

} // namespace tindrel
