#pragma once

#include "sources/SourceStatus.h"

#include <cstddef>
#include <optional>
#include <span>

namespace tindrel {

// A character no token can be made of; blanked characters become it.
inline constexpr char kBlankedCharacter = 'z';

struct SensorBlanking {
    SourceStatus status;
    // Where the last "[DefectPixel]" line marker ends, when the text has one.
    std::optional<std::size_t> defectMarkerEnd;
};

// Blanks what carries no bytes, checking each position from the start in this order: ";" and
// "//" to the end of the line; "#" to the end of the line unless the character two places on is
// "X" or "S" or the one three places on is "U" or "W"; "/*" through the next "*/" ("*/" without
// "/*" fails); "# XU Information" (letter case ignored) through the "#" of the next
// "#SW_ISP_IQ_Setting" or to the end. "[DefectPixel]" stays. Line breaks stay everywhere, so
// the lines keep their count. A failure leaves the text partly blanked.
SensorBlanking BlankSensorText(std::span<char> text);

} // namespace tindrel
