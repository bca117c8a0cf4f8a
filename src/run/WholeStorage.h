#pragma once

#include "common/Result.h"
#include "device/Backend.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tindrel {

// The part of the serial flash a burn erases and writes.
inline constexpr std::size_t kBurnedFlashSize = 0x10000;
// The EEPROM sizes the compact chips take, largest first: the whole EEPROM is read as the largest
// that the library reads from address 0 (a smaller part reads 0xFF past its end or refuses).
inline constexpr std::size_t kEepromReadSizes[] = {1024, 512, 256, 128, 64};

// Everything a burn may overwrite, read in one request: the first 64 KiB of the serial flash, or
// the whole EEPROM. Fails with "Request to Driver Failed!", also for a storage kind without
// one.
Result<std::vector<std::uint8_t>> ReadWholeStorage(TindrelLib& lib, MemoryKind kind);

// Every byte reads erased (0xFF).
bool IsErased(std::span<const std::uint8_t> bytes);

} // namespace tindrel
