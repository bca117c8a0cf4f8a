#pragma once

#include "timing/TimingTableDocument.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tindrel {

// The compiled timing table: table 0 (header, format sections, configs), tables 1 to 4 (ASIC
// lists and sequences), four reserved tables, the backend info table and the command tables.
inline constexpr std::size_t kTable0HeaderSize = 38;
inline constexpr std::size_t kShortConfigSize = 41;
inline constexpr std::size_t kLongConfigSize = 64;
inline constexpr std::size_t kReservedTableCount = 4;
inline constexpr std::uint8_t kReservedByte = 0xAA;
inline constexpr std::size_t kBackendInfoSize = 64;
inline constexpr std::size_t kBackendSignatureSize = 8;
// Initial table n is table number 9 + n; the frame rate and IQ tables follow.
inline constexpr std::uint8_t kTableNumberBase = 9;

// Whether a config's table number means "no table".
inline constexpr bool IsNoTable(std::uint8_t number) {
    return number == kNoTable || number == kNoTableAlt;
}
inline constexpr std::size_t kFirstInitialTableNumber = kTableNumberBase + 1;

// The tag and version bytes that open the backend info table; empty for backend 0.
std::span<const std::uint8_t> BackendSignature(TimingBackend backend);

struct CommandTableRun {
    TableKind kind;
    std::size_t count;
};
// The command tables after the backend info, in stream order: the initial tables, the frame rate
// tables and, for backend 2, `iqCount` IQ tables; each count at most the tables of a kind.
std::array<CommandTableRun, 3> CommandTableRuns(const TimingTableDocument& document,
                                                std::size_t iqCount);

// Config size for a header version: the long layout only for the current version.
std::size_t ConfigSize(std::uint16_t headerVersion);

} // namespace tindrel
