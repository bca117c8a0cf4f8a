/*
 * Computes 16-bit CRCs over byte ranges of the image's sections and writes them big-endian into
 * the Crc16Table section, at offsets chosen by backend class and memory kind. A byte table built
 * at compile time lets Crc16 process one byte per step. BuildCrc16Table resets the table section,
 * then writes each entry. Crc16TableLength tells how many bytes of that section the table uses.
 */
#include "image/Crc16.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

// One table entry: the CRC of bytes [start, end) of a section, stored big-endian at offset.
struct Crc16Entry {
    // Byte offset in the Crc16Table section; each entry writes two bytes, so offsets step by 2.
    std::size_t offset;
    SectionId section;
    std::size_t start;
    // Exclusive; Crc16 clips it to the section's size.
    std::size_t end;
};

constexpr SectionId kRom = SectionId::RomCode;
constexpr SectionId kSensor = SectionId::Sensor;
constexpr SectionId kParams = SectionId::Parameters;
constexpr SectionId kDescriptor = SectionId::Descriptor;

// The first entry covers 0x0000–0x1000 and the second only its first 0x800 bytes; offsets 4 to 16
// cover 0x800-byte blocks from 0x1000 up to 0x4800.
constexpr std::array<Crc16Entry, 12> kFixed694Entries{{
    {0, kRom, 0x0000, 0x1000},
    {2, kRom, 0x0000, 0x0800},
    {4, kRom, 0x1000, 0x1800},
    {6, kRom, 0x1800, 0x2000},
    {8, kRom, 0x2000, 0x2800},
    {10, kRom, 0x2800, 0x3000},
    {12, kRom, 0x3000, 0x3800},
    {14, kRom, 0x3800, 0x4000},
    {16, kRom, 0x4000, 0x4800},
    {18, kSensor, 0, 0x7800},
    {20, kParams, 0, 0xF00},
    {22, kDescriptor, 0, 0x1000},
}};

// Fixed471 keeps the Fixed694 entries with the sensor and descriptor entries swapped.
constexpr std::array<Crc16Entry, 12> kFixed471Entries = [] {
    auto entries = kFixed694Entries;
    // Offset 18 now checks the descriptor and offset 22 the sensor section; parameters stay at
    // offset 20.
    entries[9] = {18, kDescriptor, 0, 0x1000};
    entries[11] = {22, kSensor, 0, 0x7800};
    return entries;
}();

// Offsets 8 to 16 are not written here, so they keep what fill() left in the table.
constexpr std::array<Crc16Entry, 7> kFixed583Entries{{
    {0, kRom, 0x0000, 0x4000},
    {2, kRom, 0x0000, 0x1000},
    {4, kRom, 0x4000, 0x5000},
    {6, kRom, 0x5000, 0x6000},
    {18, kSensor, 0, 0x6000},
    {20, kParams, 0, 0xF00},
    {22, kDescriptor, 0, 0x1000},
}};

// Nine ROM entries at offsets 0 to 16, which is the 18 bytes that Crc16TableLength reports for
// this backend.
constexpr std::array<Crc16Entry, 9> kCompactAeEntries{{
    {0, kRom, 0x0000, 0x2000},
    {2, kRom, 0x0000, 0x1000},
    {4, kRom, 0x2000, 0x3000},
    {6, kRom, 0x3000, 0x4000},
    {8, kRom, 0x4000, 0x5000},
    {10, kRom, 0x5000, 0x6000},
    {12, kRom, 0x6000, 0x7000},
    {14, kRom, 0x7000, 0x8000},
    {16, kRom, 0x8000, 0x9000},
}};

// The register's change for each low byte: the checksum moves a byte at a time instead of a bit.
constexpr std::array<std::uint16_t, 256> kCrc16ByteTable = [] {
    std::array<std::uint16_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        auto crc = static_cast<std::uint16_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1);
        table[byte] = crc;
    }
    return table;
}();

std::span<const Crc16Entry> EntriesFor(BackendClass backend, MemoryKind storage) {
    switch (backend) {
    case BackendClass::Fixed694:
        return kFixed694Entries;
    case BackendClass::Fixed471:
        return kFixed471Entries;
    case BackendClass::Fixed583:
        return kFixed583Entries;
    // Only serial flash has entries for this backend; its other memory kinds, CompactVideo,
    // Fixed2048 and any value outside the enum give an empty list.
    case BackendClass::CompactAe:
        if (storage == MemoryKind::SerialFlash)
            return kCompactAeEntries;
        return {};
    case BackendClass::CompactVideo:
    case BackendClass::Fixed2048:
        return {};
    }
    return {};
}

} // namespace

std::uint16_t Crc16(std::span<const std::uint8_t> data, std::size_t start, std::size_t end) {
    // Starts at 0xFFFF, so an empty range, or a start at or past the clipped end, returns 0xFFFF.
    std::uint16_t crc = 0xFFFF;
    end = std::min(end, data.size());
    for (std::size_t i = start; i < end; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrc16ByteTable[(crc ^ data[i]) & 0xFF]);
    return crc;
}

bool BuildCrc16Table(BurnImage& image, BackendClass backend, MemoryKind storage) {
    auto& table = image.section(SectionId::Crc16Table);
    // Reset first, so offsets that the current entry list does not write keep no checksum from an
    // earlier call.
    table.fill();
    const auto entries = EntriesFor(backend, storage);
    for (const auto& entry : entries) {
        const std::uint16_t crc =
            Crc16(image.section(entry.section).bytes(), entry.start, entry.end);
        // High byte first: a CRC of 0x1234 is stored as 0x12 then 0x34.
        const std::array<std::uint8_t, 2> bigEndian{static_cast<std::uint8_t>(crc >> 8),
                                                    static_cast<std::uint8_t>(crc & 0xFF)};
        table.write(entry.offset, bigEndian);
    }
    // False when the backend has no entries; the table section has then only been reset.
    return !entries.empty();
}

std::size_t Crc16TableLength(BackendClass backend, MemoryKind storage) {
    const auto entries = EntriesFor(backend, storage);
    if (entries.empty())
        return 0;
    // CompactAe uses 9 entries times 2 bytes, that is 18; every other backend with entries counts
    // the whole section's capacity.
    return backend == BackendClass::CompactAe ? 18 : InfoOf(SectionId::Crc16Table).capacity;
}

} // namespace tindrel
