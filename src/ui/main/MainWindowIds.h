/*
 * Numeric identifiers for the main window's controls, grouped the way the layout groups them;
 * MainWindowLayout builds its template from these, and the handlers look controls up by the same
 * names. None of the values repeat each other or the raw numbers the layout gives its connector
 * bars (1117 to 1125, 1129, 1139 and 6000 to 6005).
 */
#pragma once

#include "dialog/DialogTemplate.h"

namespace tindrel::main_id {

// The template id of the main window; the About box uses 100.
inline constexpr int Dialog = 102;

// Sources.
inline constexpr ControlId RomFlash = 1100;
// Pairs with RomFlash as one exclusive radio group in the layout; the Param and Sensor Flash/File
// pairs work the same way.
inline constexpr ControlId RomFile = 1099;
inline constexpr ControlId RomPath = 1131;
inline constexpr ControlId DescriptorFile = 1149;
inline constexpr ControlId DescriptorPath = 1137;
inline constexpr ControlId ParamFlash = 1102;
inline constexpr ControlId ParamFile = 1101;
inline constexpr ControlId ParamPath = 1132;
inline constexpr ControlId ParamEdit = 1106;
inline constexpr ControlId SensorFlash = 1104;
inline constexpr ControlId SensorFile = 1103;
inline constexpr ControlId SensorPath = 1133;
inline constexpr ControlId AioGroup = 6031;
// AioFlash and AioFile sit in the mode group together with SeparateMode and AllInOneMode, so all
// four radios exclude each other.
inline constexpr ControlId AioFlash = 6022;
inline constexpr ControlId AioFile = 6026;
inline constexpr ControlId AioPath = 6027;
inline constexpr ControlId AioEditParameter = 6023;

// Reservation.
inline constexpr ControlId KeepDescriptor = 1140;
inline constexpr ControlId KeepDefects = 1151;
inline constexpr ControlId KeepManufacturer = 1153;
inline constexpr ControlId KeepCustom = 1152;
inline constexpr ControlId KeepSerial = 1150;

// Target.
inline constexpr ControlId AutoReset = 1188;
inline constexpr ControlId SeparateMode = 6024;
inline constexpr ControlId AllInOneMode = 6025;
inline constexpr ControlId BurnToDevice = 1116;
inline constexpr ControlId EzGo = 1090;
inline constexpr ControlId SaveFileGroup = 6032;
inline constexpr ControlId SaveAll = 1115;
inline constexpr ControlId SaveDescriptor = 1138;
inline constexpr ControlId SaveParameters = 1126;
inline constexpr ControlId SaveSensor = 1127;
inline constexpr ControlId SaveDefects = 6028;
inline constexpr ControlId Browse = 1128;
inline constexpr ControlId TargetPath = 1130;

// Steps and run.
inline constexpr ControlId EraseIndicator = 1019;
// The four step indicators and ResultIndicator are push buttons in the layout, drawn in a row
// above the matching Step check boxes.
inline constexpr ControlId CheckIndicator = 1020;
inline constexpr ControlId ProgIndicator = 1023;
inline constexpr ControlId VerifyIndicator = 1024;
inline constexpr ControlId ResultIndicator = 1025;
inline constexpr ControlId StepErase = 1028;
inline constexpr ControlId StepCheck = 1029;
inline constexpr ControlId StepProg = 1030;
inline constexpr ControlId StepVerify = 1031;
inline constexpr ControlId ForceCpuRate = 6014;
inline constexpr ControlId LoopCountLabel = 1167;
// The edit whose text LoopCountOf turns into the pass count; a count of zero or less stops Loop
// Test with an error.
inline constexpr ControlId LoopCount = 1166;
inline constexpr ControlId LoopTest = 1135;
// The only DefaultButton of the main window.
inline constexpr ControlId Go = 1032;
inline constexpr ControlId Progress = 1026;
inline constexpr ControlId StepSeparator = 6006;

// Service functions.
inline constexpr ControlId FirmwareVersion = 1134;
inline constexpr ControlId SfType = 6037;
inline constexpr ControlId BpStatus = 1141;
inline constexpr ControlId ModifyInf = 6021;
// Vid and Pid are the edits placed right after the "VID:0x" and "PID:0x" labels.
inline constexpr ControlId Vid = 6029;
inline constexpr ControlId Pid = 6030;
inline constexpr ControlId EraseSf = 6038;
inline constexpr ControlId WriteProtect = 6034;
inline constexpr ControlId WriteProtectValue = 6035;
inline constexpr ControlId CheckSumGroup = 6015;
inline constexpr ControlId CheckSumFile = 6012;
inline constexpr ControlId CheckSumPath = 6013;
inline constexpr ControlId Sum = 6011;
inline constexpr ControlId SumResult = 6010;
inline constexpr ControlId RomDumpGroup = 6016;
inline constexpr ControlId RomDumpFromLabel = 6017;
inline constexpr ControlId RomDumpToLabel = 6019;
// RomDumpFrom and RomDumpTo follow the "0x" and "to 0x" labels in the ROM Dump frame.
inline constexpr ControlId RomDumpFrom = 6008;
inline constexpr ControlId RomDumpTo = 6009;
inline constexpr ControlId RomDump = 6007;
inline constexpr ControlId VersionLabel = 6033;

// Controls the layout keeps hidden.
inline constexpr ControlId FlashTypeLabel = 1158;
// FlashTypeLabel through Sector are all created with the Hidden style at one spot, {240, 330},
// over the service button row; some of them are also Disabled.
inline constexpr ControlId FlashType = 1136;
inline constexpr ControlId TimingTableEdit = 1192;
inline constexpr ControlId Mxic = 1089;
inline constexpr ControlId St = 1091;
inline constexpr ControlId Sst = 1093;
inline constexpr ControlId FlashVerify = 1094;
inline constexpr ControlId FlashDump = 1162;
inline constexpr ControlId SectorLabel = 1165;
inline constexpr ControlId SectorErase = 1163;
inline constexpr ControlId Sector = 1164;

// The system menu's About command; its low four bits are ignored.
inline constexpr ControlId SysCommandAbout = 0x0010;

} // namespace tindrel::main_id
