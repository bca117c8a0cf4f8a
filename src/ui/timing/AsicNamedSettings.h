#pragma once

#include "dialog/DialogTemplate.h"
#include "timing/TimingTableDocument.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tindrel {

// How a named ASIC setting is kept in the value bytes of the start list.
enum class AsicEncoding {
    HexNumber,     // the whole value byte, typed as a hexadecimal number
    Shifted,       // the list index shifted left
    ClockCode,     // one code per list entry (SEN_CLK)
    ClockBaseBits, // two entries, the index's low bit and its high bit (SEN_CLK_BASE, Fixed694)
    ClockBaseCode, // two entries, one pair of codes per list entry (SEN_CLK_BASE, Fixed583)
};

// A named setting of the ASIC settings editor: its box, the start list entry (0-based) whose
// value byte holds it (and the next entry for the two-entry encodings) and how.
struct AsicNamedSetting {
    std::string_view name;
    ControlId control;
    std::size_t entry;
    AsicEncoding encoding;
    unsigned shift = 0;
};

// The named settings of a backend; none for backends 0 and 3.
std::span<const AsicNamedSetting> AsicNamedSettings(TimingBackend backend);

// The entries of a list box setting; empty for the hexadecimal ones.
std::span<const std::string_view> AsicSettingChoices(TimingBackend backend, ControlId control);

// The list index the value bytes stand for; 0 when they stand for no entry of the list (bits
// from a file that the list cannot show).
int ReadAsicChoice(TimingBackend backend, const AsicNamedSetting& setting, const AsicList& list);
// Writes the list index into the value bytes; no selection (-1) writes 0.
void WriteAsicChoice(TimingBackend backend, const AsicNamedSetting& setting, int index,
                     AsicList& list);

// "%02x" of a hexadecimal setting's value byte.
std::string ReadAsicNumber(const AsicNamedSetting& setting, const AsicList& list);
void WriteAsicNumber(const AsicNamedSetting& setting, std::uint8_t value, AsicList& list);

// Every value byte the backend's named settings occupy set to 0.
void ClearAsicNamedSettings(TimingBackend backend, AsicList& list);

} // namespace tindrel
