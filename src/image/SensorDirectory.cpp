/*
 * Reads and rewrites the header of a sensor table directory: a count byte N, then N + 1 big-endian
 * 16-bit addresses. Each function first calls ReadSensorDirectoryHeader, which fails when the data
 * is shorter than 2N + 3 bytes. That check keeps every later index read inside the span.
 */
#include "image/SensorDirectory.h"

namespace tindrel {
namespace {

// The two bytes become a signed value, so 0x80 0x00 gives -32768; this is why the length is
// computed in int.
std::int16_t bigEndian16(std::span<const std::uint8_t> data, std::size_t offset) {
    return static_cast<std::int16_t>((data[offset] << 8) | data[offset + 1]);
}

} // namespace

std::optional<SensorDirectoryHeader> ReadSensorDirectoryHeader(std::span<const std::uint8_t> data) {
    if (data.empty())
        return std::nullopt;
    SensorDirectoryHeader header;
    header.count = data[0];
    if (data.size() < header.headerSize())
        return std::nullopt;
    header.firstAddress = bigEndian16(data, 1);
    // The last of the N + 1 addresses is the end address; with N = 2 it sits at bytes 5 and 6.
    header.endAddress = bigEndian16(data, 1 + 2u * header.count);
    return header;
}

std::optional<std::size_t> SensorTableLength(std::span<const std::uint8_t> data) {
    const auto header = ReadSensorDirectoryHeader(data);
    if (!header)
        return std::nullopt;
    const int length =
        header->endAddress - header->firstAddress + static_cast<int>(header->headerSize());
    // A result below the header size means the end lies before the first table, e.g. first 0x0100,
    // end 0x00F0 and N = 1 give -16 + 5 = -11.
    if (length < static_cast<int>(header->headerSize()))
        return std::nullopt;
    return static_cast<std::size_t>(length);
}

bool SensorDirectoryRises(std::span<const std::uint8_t> data) {
    const auto header = ReadSensorDirectoryHeader(data);
    if (!header)
        return false;
    for (std::size_t k = 0; k < header->count; ++k) {
        // Compares address k + 1 with address k, so k = N - 1 checks the end address against the
        // last table.
        if (bigEndian16(data, 3 + 2 * k) <= bigEndian16(data, 1 + 2 * k))
            return false;
    }
    return true;
}

bool MoveSensorDirectory(std::span<std::uint8_t> data, int delta) {
    const auto header = ReadSensorDirectoryHeader(data);
    if (!header)
        return false;
    // k runs to N inclusive so the end address moves too; 0xFFF0 plus 0x20 wraps to 0x0010.
    for (std::size_t k = 0; k <= header->count; ++k) {
        const auto address = static_cast<std::uint16_t>(bigEndian16(data, 1 + 2 * k) + delta);
        data[1 + 2 * k] = static_cast<std::uint8_t>(address >> 8);
        data[2 + 2 * k] = static_cast<std::uint8_t>(address);
    }
    return true;
}

} // namespace tindrel
