/*
 * Splits the ROM code's storage around its first bytes. WriteRomCodeBody burns everything behind
 * them during composition, and CompleteRomCode burns the first bytes last and reads them back.
 * IspIqHoldsTable decides whether the ISP IQ section is worth writing.
 */
#include "burn/LayoutParts.h"

#include "burn/BurnMessages.h"
#include "image/Sections.h"

#include <algorithm>

namespace tindrel {
namespace {

// The ROM code behind its first bytes goes in two requests, split here.
constexpr std::size_t kRomHead = 64;

} // namespace

std::span<const std::uint8_t> RomCodeFirstBytes(std::span<const std::uint8_t> rom,
                                                const StorageLayout& layout) {
    // An image shorter than the part yields all its bytes.
    return rom.first(
        std::min<std::size_t>(rom.size(), layout.at(StorageArea::RomCodeFirstBytes).length));
}

Result<void> WriteRomCodeBody(StorageAccess& storage, std::span<const std::uint8_t> rom,
                              const StorageLayout& layout) {
    const auto first = layout.at(StorageArea::RomCodeFirstBytes);
    const std::uint32_t address = layout.at(StorageArea::RomCode).address;
    // With a 16-byte first part, the head is bytes 16..63 written at address + 16, and the rest is
    // byte 64 onward written at address + 64. An image shorter than 64 bytes fails as a ROM
    // mismatch.
    const auto head = Within(rom, first.length, kRomHead - first.length);
    // An image of 64 bytes or less gives an empty rest, whose write succeeds without a request.
    const auto rest = Within(rom, kRomHead, rom.size() > kRomHead ? rom.size() - kRomHead : 0);
    if (!head || !rest)
        return Fail(MessageOf(BurnMessage::RomCodeCompare));
    if (auto written = storage.write(address + first.length, *head); !written)
        return written;
    return storage.write(address + static_cast<std::uint32_t>(kRomHead), *rest);
}

Result<void> CompleteRomCode(StorageAccess& storage, std::span<const std::uint8_t> rom,
                             const StorageLayout& layout) {
    const auto first = RomCodeFirstBytes(rom, layout);
    const std::uint32_t address = layout.at(StorageArea::RomCodeFirstBytes).address;
    if (auto written = storage.write(address, first); !written)
        return written;
    return storage.verify(address, first, MessageOf(BurnMessage::FirstBytesCompare));
}

bool IspIqHoldsTable(std::span<const std::uint8_t> iq, const StorageLayout& layout) {
    const auto probe =
        iq.first(std::min<std::size_t>(iq.size(), layout.at(StorageArea::IspIqProbe).length));
    // An empty probe counts as all erased, so it holds no table.
    return !std::all_of(probe.begin(), probe.end(),
                        [](std::uint8_t b) { return b == kErasedByte; });
}

} // namespace tindrel
