/*
 * Packs the defect tables into the defect section. The first table, G, supplies the version, two
 * header bytes and a ready-made index of 8 bytes per further table; its remainder becomes block 0
 * and each further table one more block. The section holds an 8-byte header, a 2-byte pointer per
 * block, G's index, then the blocks, each behind a 2-byte length; pointers and header addresses
 * are absolute storage addresses.
 */
#include "sources/DefectSection.h"

#include "image/StorageLayout.h"

#include <algorithm>

namespace tindrel {
namespace {

constexpr std::size_t kFixedHeader = 8;
constexpr std::size_t kIndexBytesPerTable = 8;
constexpr std::size_t kGHead = 4;
constexpr std::size_t kLengthField = 2;
constexpr std::uint8_t kSupportedVersion = 0;

std::uint32_t defectBase() {
    return SerialFlashLayout(BackendClass::Fixed2048, false).find(StorageArea::Defect)->address;
}

// Big-endian: high byte first.
void put16(std::span<std::uint8_t> out, std::size_t offset, std::size_t value) {
    out[offset] = static_cast<std::uint8_t>(value >> 8);
    out[offset + 1] = static_cast<std::uint8_t>(value);
}

} // namespace

SourceStatus BuildDefectSection(const std::vector<std::span<const std::uint8_t>>& tables,
                                std::span<std::uint8_t> section) {
    const std::size_t count = tables.size();
    // count - 1 goes in one header byte; the count 0 check comes first so the subtraction cannot
    // wrap.
    if (count == 0 || count - 1 > 0xFF)
        return SourceMessage::SensorDataProcessError;
    const std::span<const std::uint8_t> g = tables.front();
    if (g.size() < 2)
        return SourceMessage::SensorDataProcessError;
    if (g[1] != kSupportedVersion)
        return SourceMessage::DefectTableVersion;
    const std::size_t indexBytes = kIndexBytesPerTable * (count - 1);
    if (g.size() < kGHead + indexBytes)
        return SourceMessage::SensorDataProcessError;

    // Block 0 is the rest of G, block j the table j.
    std::vector<std::span<const std::uint8_t>> blocks{g.subspan(kGHead + indexBytes)};
    blocks.insert(blocks.end(), tables.begin() + 1, tables.end());
    // With 3 tables and a 30-byte G, the pointers sit at 8 to 13, the 16-byte index at 14 to 29,
    // and block 0 (10 bytes) behind its length at 30, ending at 42.
    const std::size_t indexAt = kFixedHeader + 2 * count;
    std::size_t end = indexAt + indexBytes;
    for (const auto& block : blocks)
        end += kLengthField + block.size();
    // The whole layout is sized before any byte is written, so a refused build leaves the section
    // untouched.
    if (end > section.size())
        return SourceMessage::SensorDataProcessError;

    const std::size_t base = defectBase();
    std::fill(section.begin(), section.end(), std::uint8_t{0xFF});
    section[0] = static_cast<std::uint8_t>(count - 1);
    section[1] = g[1];
    put16(section, 2, base + indexAt);
    put16(section, 4, base + end);
    section[6] = g[2];
    section[7] = g[3];
    std::copy_n(g.begin() + kGHead, indexBytes,
                section.begin() + static_cast<std::ptrdiff_t>(indexAt));
    std::size_t at = indexAt + indexBytes;
    for (std::size_t j = 0; j < blocks.size(); ++j) {
        put16(section, kFixedHeader + 2 * j, base + at);
        put16(section, at, blocks[j].size());
        std::copy(blocks[j].begin(), blocks[j].end(),
                  section.begin() + static_cast<std::ptrdiff_t>(at + kLengthField));
        at += kLengthField + blocks[j].size();
    }
    return {};
}

} // namespace tindrel
