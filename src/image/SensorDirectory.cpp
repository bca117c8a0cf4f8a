#include "image/SensorDirectory.h"

namespace tindrel {
namespace {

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
    header.endAddress = bigEndian16(data, 1 + 2u * header.count);
    return header;
}

std::optional<std::size_t> SensorTableLength(std::span<const std::uint8_t> data) {
    const auto header = ReadSensorDirectoryHeader(data);
    if (!header)
        return std::nullopt;
    const int length =
        header->endAddress - header->firstAddress + static_cast<int>(header->headerSize());
    if (length < static_cast<int>(header->headerSize()))
        return std::nullopt;
    return static_cast<std::size_t>(length);
}

} // namespace tindrel
