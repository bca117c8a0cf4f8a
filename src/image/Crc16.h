#pragma once

#include "device/Backend.h"
#include "image/BurnImage.h"

#include <cstdint>
#include <span>

namespace tindrel {

// CRC-16/MODBUS over bytes [start, end) of data: register from 0xFFFF, reflected polynomial
// 0x8005, no final XOR. An empty range (start >= end) gives 0xFFFF; a range past the data is
// cut at its end.
std::uint16_t Crc16(std::span<const std::uint8_t> data, std::size_t start, std::size_t end);

// Fills the Crc16Table section for the backend and storage kind. Returns false (table left all
// 0xFF) for the backends that keep no table: CompactVideo, CompactAe on EEPROM, Fixed2048.
bool BuildCrc16Table(BurnImage& image, BackendClass backend, MemoryKind storage);

// Bytes of the table that a burn writes: 24, 18 for CompactAe, 0 where there is none.
std::size_t Crc16TableLength(BackendClass backend, MemoryKind storage);

} // namespace tindrel
