#pragma once

#include "dialog/DialogTemplate.h"
#include "timing/TimingTableDocument.h"

#include <array>
#include <cstdint>
#include <span>

namespace tindrel {

// The config editor's number boxes: one per field of a config, shown as decimal text.
struct ConfigField {
    ControlId box;
    const char* label;
    // Where the box goes: the window column or the timing column.
    enum class Column { Window, Timing } column;
    // Shown but never written back (format index, resolution index, frame interval).
    bool shownOnly;
    // A Full Speed size: shown instead of the High Speed one before it, on its line.
    bool fullSpeed;
    std::uint32_t (*get)(const ConfigRecord&);
    // Stores the low bits that fit the field.
    void (*set)(ConfigRecord&, std::uint32_t);
};

// Every number box in the editor's order, the scaling code excluded.
std::span<const ConfigField> ConfigFields();

// The scaling code's two lists: "None", "1/2 Avg", "1/2 No Avg", "1/4 Avg", "1/4 No Avg", and
// "None", "3/5", "4/5". The code is 4 x (the first list's value) + (the second list's value).
inline constexpr std::array<const char*, 5> kScalingAverageEntries{"None", "1/2 Avg", "1/2 No Avg",
                                                                   "1/4 Avg", "1/4 No Avg"};
inline constexpr std::array<const char*, 3> kScalingFifthsEntries{"None", "3/5", "4/5"};

// The code of two list selections; no selection counts as "None".
std::uint8_t ScalingCode(int averageIndex, int fifthsIndex);

struct ScalingSelection {
    int average = 0;
    // -1 for the low bits 2, which no entry stands for.
    int fifths = 0;
    bool operator==(const ScalingSelection&) const = default;
};
ScalingSelection ScalingEntries(std::uint8_t code);

} // namespace tindrel
