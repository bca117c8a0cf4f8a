/*
 * Defines the four pages that show binary parameter records as grids of hexadecimal boxes: video
 * control info, video control parameters 1 and 2, and driver parameters. Each row table pairs a
 * field's label with the ids of the boxes that hold its bytes. Each spec combines a page id, a
 * title, the record it shows, one row table, two further numbers and, for the video control pages,
 * the labels to hide. The dialog classes in the header each hand one spec to HexFieldPage and add
 * nothing else.
 */
#include "ui/params/VideoControlPages.h"

#include <array>
#include <string_view>
#include <vector>

namespace tindrel {
namespace {

// One box per byte, in block order, each beside the label of its field.
const std::vector<FieldBoxes> kInfoRows{
    {"DevicePowerMode", {1001}},
    {"RequestErrorCode", {1002}},
    {"ScanningMode", {1007}},
    {"AutoExpoMode", {1003}},
    {"AutoExpoPriority", {1008}},
    {"ExpoTImeAbsolue", {1009}},
    {"ExpoTimeRelative", {1010}},
    {"FocusAbsolute", {1011}},
    {"FocusRelative", {1012}},
    {"FocusAuto", {1013}},
    {"IrisAbsolute", {1015}},
    {"IrisRelative", {1016}},
    {"ZoomAbsolute", {1017}},
    {"ZoomRelative", {1018}},
    {"PanTiltAbsolute", {1019}},
    {"PanTiltRelative", {1020}},
    {"RollAbsolute", {1021}},
    {"RollRelative", {1022}},
    {"Privacy", {1023}},
    {"BacklightComp", {1024}},
    {"Brightness", {1025}},
    {"Contrast", {1026}},
    {"Gain", {1027}},
    {"PowerLineFreq", {1028}},
    {"Hue", {1029}},
    {"HueAuto", {1030}},
    {"Saturation", {1031}},
    {"Sharpness", {1032}},
    {"Gamma", {1033}},
    {"WBTemperature", {1035}},
    {"WBTemperatureAuto", {1036}},
    {"WBComponent", {1014}},
    {"WBComponentAuto", {1137}},
    {"DigitalMultiplier", {1037}},
    {"DigitalMultiplierLimint", {1039}},
};

// Multi-byte fields list one box id per byte, in byte order rather than numeric order
// (wIrisAbsolute is 1036, 1038, 1014, 1037, 1039). The same ids come back in the other tables;
// each table is used by one spec only.
const std::vector<FieldBoxes> kParam1Rows{
    {"bDevicePowerMode", {1001}},
    {"bRequestErrorCode", {1002}},
    {"bScanningMode", {1007}},
    {"bAutoExposureMode", {1003, 1008, 1009}},
    {"bAutoExpPriority", {1010}},
    {"dwExpTimeAbsolute", {1011, 1012, 1013, 1015, 1016}},
    {"bExpTimeRelative", {1017}},
    {"wFocusAbsolute", {1018, 1019, 1020, 1021, 1022}},
    {"baFocusRelative", {1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032}},
    {"bFocusAuto", {1033, 1035}},
    {"wIrisAbsolute", {1036, 1038, 1014, 1037, 1039}},
    {"bIrisRelative", {1034}},
    {"wObjFocalLength", {1040, 1041, 1042, 1043, 1044}},
    {"baZoomRelative",
     {1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059}},
    {"dwaPanTiltAbsolute", {1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069}},
    {"dwaPanTiltRelative", {1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079,
                            1080, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089}},
    {"wRollAbsolute", {1090, 1091, 1092, 1095, 1096}},
    {"baRollRelative", {1097, 1098, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106}},
    {"bPrivacy", {1107}},
};

// Most word fields here take five boxes and most byte flags take two; the ids start at 1021 and
// overlap those of kParam1Rows.
const std::vector<FieldBoxes> kParam2Rows{
    {"wBacklightCompensation", {1021, 1022, 1023, 1024, 1025}},
    {"wBrightness", {1026, 1027, 1028, 1029, 1030}},
    {"wContrast", {1031, 1032, 1033, 1035, 1036}},
    {"wGain", {1038, 1014, 1037, 1039, 1034}},
    {"bPowerLineFreq", {1040, 1041}},
    {"wHue", {1042, 1043, 1044, 1045, 1046}},
    {"bHueAuto", {1047, 1048}},
    {"wSaturation", {1049, 1050, 1051, 1052, 1053}},
    {"wSharpness", {1054, 1055, 1056, 1057, 1058}},
    {"wGamma", {1059, 1060, 1061, 1062, 1063}},
    {"wWhiteBalanceTemperature", {1064, 1065, 1066, 1067, 1068}},
    {"bWhiteBalanceTemperatureAuto", {1069, 1070}},
    {"waWhiteBalanceComponent", {1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080}},
    {"bWhiteBalanceComponentAuto", {1081, 1082}},
    {"wMultiplierStep", {1083, 1084, 1085, 1086, 1087}},
    {"wMultiplierLimit", {1088, 1089, 1090, 1091, 1092}},
};

// Most driver fields take a single box; bAuxLedBright takes four.
const std::vector<FieldBoxes> kDriverRows{
    {"bAuxLedDis", {1148}},
    {"bAuxLedDef", {1149}},
    {"bAuxLedBright", {1150, 1151, 1152, 1153}},
    {"bPrivacyDis", {1154}},
    {"bPrivacyDef", {1155}},
    {"bWBComponentDis", {1156}},
    {"wWBBlueDef", {1013}},
    {"wWBRedDef", {1015}},
    {"bWBBlueRes", {1016}},
    {"bWBRedRes", {1017}},
    {"wWBBlueMax", {1018}},
    {"wWBRedMax", {1019}},
    {"wWBBlueMin", {1020}},
    {"wWBRedMin", {1021}},
    {"bWBComponentAutoDis", {1022}},
    {"bWBComponentAutoDef", {1023}},
    {"wWBGreenDef", {1024}},
    {"bWBGreenRes", {1025}},
    {"wWBGreenMax", {1026}},
    {"wWBGreenMin", {1027}},
};

// The timing-table chips have no iris and no digital multiplier.
constexpr std::array<std::string_view, 4> kInfoHidden{
    "IrisAbsolute", "IrisRelative", "DigitalMultiplier", "DigitalMultiplierLimint"};
// These strings are labels from kParam1Rows exactly as spelled there.
constexpr std::array<std::string_view, 2> kParam1Hidden{"wIrisAbsolute", "bIrisRelative"};
// These strings are labels from kParam2Rows exactly as spelled there.
constexpr std::array<std::string_view, 2> kParam2Hidden{"wMultiplierStep", "wMultiplierLimit"};

} // namespace

// Page ids run 201 to 204, one per spec; the info page is the only one whose third-from-last
// argument is 3 rather than 2.
const HexFieldPageSpec kVideoControlInfoPage{
    201, "Video Control Info", kVideoControlInfo, kInfoRows, 3, 96, kInfoHidden};
const HexFieldPageSpec kVideoControlParam1Page{
    202, "Video Control Param1", kVideoControlParameters1, kParam1Rows, 2, 76, kParam1Hidden};
const HexFieldPageSpec kVideoControlParam2Page{
    203, "Video Control Param2", kVideoControlParameters2, kParam2Rows, 2, 112, kParam2Hidden};
// Passes no hidden list, so the driver page shows every row of kDriverRows.
const HexFieldPageSpec kDriverParametersPage{
    204, "Driver Parameters", kDriverParameters, kDriverRows, 2, 84};

} // namespace tindrel
