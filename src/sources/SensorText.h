#pragma once

#include "sources/SourceStatus.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tindrel {

// The line before a CompactVideo text's ISP IQ table.
inline constexpr std::string_view kIspIqMarker = "#SW_ISP_IQ_Setting";

struct SensorTextCompile {
    SourceStatus status;
    // The DefectTableCount the text sets: the number behind "[DefectPixel]" plus 1, or 0 for a
    // text without that line.
    int defectTableCount = 0;
    // Bytes the tokens gave.
    std::size_t byteCount = 0;
};

// Compiles a sensor table text in place: blanks its comments and blocks, checks the defect
// lines, reads its "0x" tokens. On success the buffer holds the compiled bytes followed by 0xFF
// up to its length; on failure (a broken block comment, too few defect lines) it is unchanged.
SensorTextCompile CompileSensorText(std::span<std::uint8_t> buffer);

// The ISP IQ table of a CompactVideo text: the text from kIspIqMarker (letter case ignored) to
// its end, compiled. Without the marker the section is left as it is; on success it is filled
// with 0xFF and takes the first compiled bytes.
SourceStatus CompileIspIqText(std::span<const std::uint8_t> text, std::span<std::uint8_t> ispIq);

} // namespace tindrel
