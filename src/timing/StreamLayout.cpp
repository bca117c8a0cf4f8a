/*
 * Gives the compiled stream's per-backend details: the fixed eight-byte signature opening the
 * backend info table, which command tables follow it and in what counts, and how long each config
 * record is for a header version.
 */
#include "timing/StreamLayout.h"

#include <algorithm>

namespace tindrel {
namespace {

// Each signature array holds exactly kBackendSignatureSize bytes. The compiler writes it as tokens
// and pads to kBackendInfoSize with the reserved byte.
constexpr std::array<std::uint8_t, kBackendSignatureSize> k694{'6', '9',  '4',  'R',
                                                               '0', 0x01, 0x20, 0x05};
constexpr std::array<std::uint8_t, kBackendSignatureSize> k583{'5', '8',  '3',  'R',
                                                               '0', 0x01, 0x30, 0x05};
constexpr std::array<std::uint8_t, kBackendSignatureSize> k471{'4', '7',  '1',  'R',
                                                               '0', 0x01, 0x00, 0x01};

} // namespace

std::span<const std::uint8_t> BackendSignature(TimingBackend backend) {
    switch (backend) {
    case TimingBackend::Fixed694:
        return k694;
    case TimingBackend::Fixed583:
        return k583;
    case TimingBackend::Fixed471:
        return k471;
    // Backend None gets an empty span, so the writer emits no signature bytes, and the backend
    // info table is then filler alone.
    case TimingBackend::None:
        break;
    }
    return {};
}

std::array<CommandTableRun, 3> CommandTableRuns(const TimingTableDocument& document,
                                                std::size_t iqCount) {
    // Only backend Fixed583 has IQ tables; every other backend gets an IQ run of count 0, so no IQ
    // table is written.
    const bool iq = document.backend == TimingBackend::Fixed583;
    // Each count is capped at kTablesPerKind. A document count above the table storage writes only
    // the stored tables, never reading past them.
    return {{{TableKind::Initial, std::min(document.initialTableCount, kTablesPerKind)},
             {TableKind::FrameRate, std::min(document.frameRateTableCount, kTablesPerKind)},
             {TableKind::Iq, iq ? std::min(iqCount, kTablesPerKind) : 0}}};
}

std::size_t ConfigSize(std::uint16_t headerVersion) {
    // Any header version other than the current one, older or newer, gets the short layout.
    return headerVersion == kCurrentHeaderVersion ? kLongConfigSize : kShortConfigSize;
}

} // namespace tindrel
