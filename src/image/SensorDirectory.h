#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tindrel {

// The directory form of a sensor table: a table count N, N + 1 big-endian absolute 16-bit
// addresses (the tables, then the end), then the tables back to back.
struct SensorDirectoryHeader {
    std::uint8_t count = 0;
    std::int16_t firstAddress = 0;
    std::int16_t endAddress = 0;

    std::size_t headerSize() const { return 2u * count + 3u; }
};

// Reads the header; nothing when the bytes end before it does.
std::optional<SensorDirectoryHeader> ReadSensorDirectoryHeader(std::span<const std::uint8_t> data);

// End address minus first address plus 2N + 3, both addresses taken as signed 16-bit values.
// Nothing when the header is incomplete or the addresses go backwards (a negative length).
std::optional<std::size_t> SensorTableLength(std::span<const std::uint8_t> data);

// True when the N + 1 addresses rise strictly (as signed 16-bit values).
bool SensorDirectoryRises(std::span<const std::uint8_t> data);

// Adds delta to the N + 1 addresses, in 16-bit arithmetic; the tables do not move. False (and
// nothing changed) when the header is incomplete.
bool MoveSensorDirectory(std::span<std::uint8_t> data, int delta);

} // namespace tindrel
