/*
 * Decides whether a fixed parameter block belongs to the "74" series. It checks the block's own
 * leading bytes, or the chip's ROM when the block is blank at the start.
 */
#include "params/Series74.h"

#include <array>

namespace tindrel {
namespace {

bool beginsWith74(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == '7' && bytes[1] == '4';
}

} // namespace

bool IsSeries74(std::span<const std::uint8_t> block, TindrelLib& lib) {
    if (block.size() < 2)
        return false;
    // Leading bytes that are not both 0xFF are taken as the block's own type text. For example,
    // "75" answers false here without touching the device.
    if (block[0] != 0xFF || block[1] != 0xFF)
        return beginsWith74(block);
    std::array<std::uint8_t, 8> rom{};
    return lib.ReqToDriver(request::ReadRom, kRomFamilyAddress, rom) && beginsWith74(rom);
}

} // namespace tindrel
