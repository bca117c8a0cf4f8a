#pragma once

#include "dialog/DialogTemplate.h"

#include <cstddef>

namespace tindrel {

// Controls of the ASIC settings and common head/tail editor (template 171).
namespace asic_id {
inline constexpr int Dialog = 171;
inline constexpr ControlId SlaveId = 1800;
inline constexpr ControlId SenRate = 1801;
inline constexpr ControlId SensorPowerControl = 1802;
inline constexpr ControlId PowerDownSequence = 1803;
inline constexpr ControlId CommonHead = 1804;
inline constexpr ControlId CommonTail = 1805;
inline constexpr ControlId YuyvFormat = 1806;
inline constexpr ControlId SenClockBase = 1807;
inline constexpr ControlId SenClockInvert = 1808;
inline constexpr ControlId SenClock = 1809;
inline constexpr ControlId PckDlhRise = 1810;
inline constexpr ControlId VsyncRise = 1811;
inline constexpr ControlId HsyncRise = 1812;
inline constexpr ControlId VsyncHigh = 1813;
inline constexpr ControlId SyncMode = 1814;
inline constexpr ControlId PollScl = 1815;
inline constexpr ControlId HoriMode = 1816;
inline constexpr ControlId PckSyncEnable = 1817;
inline constexpr ControlId IspHStartOffset = 1818;
inline constexpr ControlId YuyvFormatLabel = 1819;
inline constexpr ControlId HoriModeLabel = 1820;
inline constexpr ControlId PckSyncEnableLabel = 1821;
inline constexpr ControlId IspHStartOffsetLabel = 1822;
inline constexpr ControlId Save = 1752;
// Labels of the named settings that no handler renames, one per setting box.
inline constexpr ControlId SlaveIdLabel = 1830;
inline constexpr ControlId SenRateLabel = 1831;
inline constexpr ControlId SenClockBaseLabel = 1832;
inline constexpr ControlId SenClockInvertLabel = 1833;
inline constexpr ControlId SenClockLabel = 1834;
inline constexpr ControlId PckDlhRiseLabel = 1835;
inline constexpr ControlId VsyncRiseLabel = 1836;
inline constexpr ControlId HsyncRiseLabel = 1837;
inline constexpr ControlId VsyncHighLabel = 1838;
inline constexpr ControlId SyncModeLabel = 1839;
inline constexpr ControlId PollSclLabel = 1840;
} // namespace asic_id

// Controls of the extension unit editor (template 182): ten rows of an enable box, a GUID edit
// and ten control boxes.
namespace xu_id {
inline constexpr int Dialog = 182;
inline constexpr std::size_t kRows = 10;
inline constexpr std::size_t kControls = 10;
inline constexpr ControlId Save = 3020;

constexpr ControlId Enable(std::size_t row) {
    return static_cast<ControlId>(1900 + row);
}
constexpr ControlId Guid(std::size_t row) {
    return static_cast<ControlId>(1910 + row);
}
// Control box `control` (0-based) of row `row` (0-based): rows 1 to 9 from 1920 in steps of 20,
// row 10 from 3000.
constexpr ControlId Control(std::size_t row, std::size_t control) {
    const std::size_t first = row + 1 < kRows ? 1920 + 20 * row : 3000;
    return static_cast<ControlId>(first + control);
}
} // namespace xu_id

} // namespace tindrel
