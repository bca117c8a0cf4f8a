/*
 * Names the ids that the timing table window's template and its handlers share: the dialog
 * template, the main controls, the controls of the new-document steps and of the New / Edit panel,
 * and the context menu commands.
 */
#pragma once

#include "dialog/DialogTemplate.h"

namespace tindrel::timing_id {

// The template id that TimingTableLayout builds the window under.
inline constexpr int Dialog = 165;

inline constexpr ControlId Tree = 1210;
inline constexpr ControlId HeaderVersion = 1300;
inline constexpr ControlId AsicSettings = 1301;
inline constexpr ControlId Configs = 1302;
inline constexpr ControlId SaveAll = 1303;
inline constexpr ControlId LoadFile = 1304;
inline constexpr ControlId New = 1305;
inline constexpr ControlId XuEdit = 1306;
inline constexpr ControlId SelectTable = 6039;
inline constexpr ControlId SelectTableLabel = 6041;

// The new-document steps.
inline constexpr ControlId FormatTypeGroup = 1320;
inline constexpr ControlId Yuy2Type = 1321;
inline constexpr ControlId MjpgType = 1322;
inline constexpr ControlId RawType = 1323;
inline constexpr ControlId Next = 1324;
inline constexpr ControlId Preset = 1325;
inline constexpr ControlId FormatIndexGroup = 1326;
inline constexpr ControlId Yuy2Row = 1327;
inline constexpr ControlId MjpgRow = 1328;
inline constexpr ControlId RawRow = 1329;
// Position radios: first of each type's row of three (YUY2, MJPG, RAW).
inline constexpr ControlId Yuy2Position1 = 1330;
inline constexpr ControlId MjpgPosition1 = 1333;
inline constexpr ControlId RawPosition1 = 1336;
inline constexpr ControlId FormatIndexOk = 1339;

// The New / Edit panel.
inline constexpr ControlId Panel = 1350;
inline constexpr ControlId PanelNow = 1351;
inline constexpr ControlId PanelNew = 1352;
inline constexpr ControlId PanelFirst = 1353;
inline constexpr ControlId PanelHeight = 1354;
inline constexpr ControlId PanelTimes = 1355;
inline constexpr ControlId PanelSave = 1356;

// Context menu commands; "&New Still" shares the command of "&New".
inline constexpr int CommandNew = 32857;
inline constexpr int CommandDelete = 32858;
inline constexpr int CommandEdit = 32859;
inline constexpr int CommandSetDefault = 32860;
inline constexpr int CommandInheritVga = 32861;

} // namespace tindrel::timing_id
