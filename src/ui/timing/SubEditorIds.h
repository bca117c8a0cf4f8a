/*
 * Control and template ids for the config editor and its two table editors, gathered so the
 * layouts and handlers agree on them.
 */
#pragma once

#include "dialog/DialogTemplate.h"

// Control ids of the config editor (template 167) and of its initial table (172) and frame rate
// table (174) editors. A label that the editor shows and hides with its box has the box's id
// minus one.
namespace tindrel::config_id {

inline constexpr int Dialog = 167;

inline constexpr ControlId ListLabel = 1700;
inline constexpr ControlId List = 1701;
inline constexpr ControlId Add = 1702;
inline constexpr ControlId Delete = 1703;
inline constexpr ControlId EditInitialTable = 1704;
inline constexpr ControlId EditFrameRateTable = 1705;
inline constexpr ControlId SaveConfig = 1706;
inline constexpr ControlId WindowFrame = 1710;
// Field boxes take even ids so that each one's label, one lower, is free: FormatIndex 1712 has its
// label at 1711.
inline constexpr ControlId FormatIndex = 1712;
inline constexpr ControlId ResolutionIndex = 1714;
inline constexpr ControlId FrameInterval = 1716;
inline constexpr ControlId OutputWidth = 1718;
inline constexpr ControlId OutputHeight = 1720;
inline constexpr ControlId OutputHStart = 1722;
inline constexpr ControlId OutputVStart = 1724;
inline constexpr ControlId InputWidth = 1726;
inline constexpr ControlId InputHeight = 1728;
inline constexpr ControlId InputHStart = 1730;
inline constexpr ControlId InputVStart = 1732;
// Explicit labels follow the same rule: InitialTableLabel is InitialTableText's id minus one, and
// likewise for the frame rate and scaling pairs.
inline constexpr ControlId InitialTableLabel = 1733;
inline constexpr ControlId InitialTableText = 1734;
inline constexpr ControlId FrameRateTableLabel = 1735;
inline constexpr ControlId FrameRateTableText = 1736;
inline constexpr ControlId ScalingLabel = 1737;
inline constexpr ControlId ScalingCode = 1738;
inline constexpr ControlId Pck = 1740;
inline constexpr ControlId PckPerLine = 1742;
inline constexpr ControlId PayloadHs = 1744;
inline constexpr ControlId PayloadFs = 1746;
inline constexpr ControlId FrameSizeHs = 1748;
inline constexpr ControlId FrameSizeFs = 1750;
inline constexpr ControlId SizesAutoCount = 1751;
// The same value as the ASIC settings editor's Save.
inline constexpr ControlId Save = 1752;
inline constexpr ControlId Disuse = 1753;
inline constexpr ControlId InitialTable = 1754;
inline constexpr ControlId FrameRateTable = 1755;
inline constexpr ControlId WindowAutoCount = 1756;
inline constexpr ControlId TablesFrame = 1757;
inline constexpr ControlId TimingFrame = 1758;
inline constexpr ControlId ScalingAverage = 1759;
inline constexpr ControlId ScalingFifths = 1760;

} // namespace tindrel::config_id

namespace tindrel::table_id {

inline constexpr int InitialDialog = 172;
inline constexpr int FrameRateDialog = 174;

// Shared by both table editors.
inline constexpr ControlId Add = 1702;
inline constexpr ControlId Delete = 1703;
inline constexpr ControlId Close = 1706;

// The same value as the ASIC editor's PollSclLabel; the two belong to different templates.
inline constexpr ControlId InitialList = 1840;
inline constexpr ControlId InitialFrame = 1841;
inline constexpr ControlId InitialText = 1842;
inline constexpr ControlId IqText = 1843;
inline constexpr ControlId IqFrame = 1844;
inline constexpr ControlId InitialSave = 1845;

inline constexpr ControlId FrameRateList = 1850;
inline constexpr ControlId FrameRateFrame = 1851;
inline constexpr ControlId FrameRateText = 1852;
inline constexpr ControlId FrameRateSave = 1853;

} // namespace tindrel::table_id
