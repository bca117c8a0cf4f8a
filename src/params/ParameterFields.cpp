/*
 * Holds the constant field tables of the parameter block layouts. Each array lists fields as
 * offset, width, count and name, and each exported FieldTable pairs one array with its name and
 * byte range. The arrays sit in an unnamed namespace with static storage, so the spans in the
 * exported tables stay valid for the whole program. Within most tables each field ends where the
 * next begins, so a field's end() equals the next offset and the last end() equals the table's
 * end.
 */
#include "params/ParameterFields.h"

#include <array>

namespace tindrel {
namespace {

using F = ParameterField;

// Packed from 0x00 to 0x21 (for example, bmCTControls takes 0x15..0x17 and wMaxMultiplier starts
// at 0x18), then a jump to 0x34. bWriteProtect ends at 0x35, the table's end.
constexpr std::array<F, 22> kDeviceCapabilityFields{{
    {0x00, 1, 3, "bType"},           {0x03, 1, 1, "bSize"},
    {0x04, 1, 1, "bcdVersion"},      {0x05, 1, 1, "bAudioMode"},
    {0x06, 2, 1, "wVendorID"},       {0x08, 2, 1, "wProductID"},
    {0x0A, 2, 1, "bcdDevice"},       {0x0C, 1, 1, "bMaxPower"},
    {0x0D, 1, 1, "bKeyUsage"},       {0x0E, 1, 1, "bLEDUsage"},
    {0x0F, 2, 1, "wObjFocalLenMin"}, {0x11, 2, 1, "wObjFocalLenMax"},
    {0x13, 2, 1, "wOcularFocalLen"}, {0x15, 1, 3, "bmCTControls"},
    {0x18, 2, 1, "wMaxMultiplier"},  {0x1A, 1, 3, "bmPUControls"},
    {0x1D, 1, 1, "bVideoMode"},      {0x1E, 1, 1, "bYUY2DefIdx"},
    {0x1F, 1, 1, "bMJPGDefIdx"},     {0x20, 1, 1, "bU1YUY2DefIdx"},
    {0x21, 1, 1, "bU1MJPGDefIdx"},   {0x34, 1, 1, "bWriteProtect"},
}};

// Five 2-byte offsets from 0x22 end at 0x2C, the table's end.
constexpr std::array<F, 5> kSeries74Fields{{
    {0x22, 2, 1, "wString1Offset"},
    {0x24, 2, 1, "wString2Offset"},
    {0x26, 2, 1, "wString3Offset"},
    {0x28, 2, 1, "wString4Offset"},
    {0x2A, 2, 1, "wVCParamOffset"},
}};

// wRecVol takes 2 × 4 = 8 bytes, 0x24..0x2B. wPlayVol takes 0x2C..0x33, ending at the table's end
// of 0x34.
constexpr std::array<F, 4> kAudioFields{{
    {0x22, 1, 1, "bUSBCtrl"},
    {0x23, 1, 1, "bStringDisable"},
    {0x24, 2, 4, "wRecVol"},
    {0x2C, 2, 4, "wPlayVol"},
}};

// One byte per control from 0x200 to 0x222, ending at 0x223, where parameters 1 begins.
constexpr std::array<F, 35> kVideoControlInfoFields{{
    {0x200, 1, 1, "DevicePowerMode"},
    {0x201, 1, 1, "RequestErrorCode"},
    {0x202, 1, 1, "ScanningMode"},
    {0x203, 1, 1, "AutoExpoMode"},
    {0x204, 1, 1, "AutoExpoPriority"},
    {0x205, 1, 1, "ExpoTImeAbsolue"},
    {0x206, 1, 1, "ExpoTimeRelative"},
    {0x207, 1, 1, "FocusAbsolute"},
    {0x208, 1, 1, "FocusRelative"},
    {0x209, 1, 1, "FocusAuto"},
    {0x20A, 1, 1, "IrisAbsolute"},
    {0x20B, 1, 1, "IrisRelative"},
    {0x20C, 1, 1, "ZoomAbsolute"},
    {0x20D, 1, 1, "ZoomRelative"},
    {0x20E, 1, 1, "PanTiltAbsolute"},
    {0x20F, 1, 1, "PanTiltRelative"},
    {0x210, 1, 1, "RollAbsolute"},
    {0x211, 1, 1, "RollRelative"},
    {0x212, 1, 1, "Privacy"},
    {0x213, 1, 1, "BacklightComp"},
    {0x214, 1, 1, "Brightness"},
    {0x215, 1, 1, "Contrast"},
    {0x216, 1, 1, "Gain"},
    {0x217, 1, 1, "PowerLineFreq"},
    {0x218, 1, 1, "Hue"},
    {0x219, 1, 1, "HueAuto"},
    {0x21A, 1, 1, "Saturation"},
    {0x21B, 1, 1, "Sharpness"},
    {0x21C, 1, 1, "Gamma"},
    {0x21D, 1, 1, "WBTemperature"},
    {0x21E, 1, 1, "WBTemperatureAuto"},
    {0x21F, 1, 1, "WBComponent"},
    {0x220, 1, 1, "WBComponentAuto"},
    {0x221, 1, 1, "DigitalMultiplier"},
    {0x222, 1, 1, "DigitalMultiplierLimint"},
}};

// Sizes are width × count. For example, dwExpTimeAbsolute is 4 × 5 = 20 bytes, 0x22A..0x23D, and
// dwaPanTiltAbsolute is 4 × 10 = 40 bytes, 0x279..0x2A0. bPrivacy ends at 0x2CA, where parameters
// 2 begins.
constexpr std::array<F, 19> kVideoControl1Fields{{
    {0x223, 1, 1, "bDevicePowerMode"},
    {0x224, 1, 1, "bRequestErrorCode"},
    {0x225, 1, 1, "bScanningMode"},
    {0x226, 1, 3, "bAutoExposureMode"},
    {0x229, 1, 1, "bAutoExpPriority"},
    {0x22A, 4, 5, "dwExpTimeAbsolute"},
    {0x23E, 1, 1, "bExpTimeRelative"},
    {0x23F, 2, 5, "wFocusAbsolute"},
    {0x249, 1, 10, "baFocusRelative"},
    {0x253, 1, 2, "bFocusAuto"},
    {0x255, 2, 5, "wIrisAbsolute"},
    {0x25F, 1, 1, "bIrisRelative"},
    {0x260, 2, 5, "wObjFocalLength"},
    {0x26A, 1, 15, "baZoomRelative"},
    {0x279, 4, 10, "dwaPanTiltAbsolute"},
    {0x2A1, 1, 20, "dwaPanTiltRelative"},
    {0x2B5, 2, 5, "wRollAbsolute"},
    {0x2BF, 1, 10, "baRollRelative"},
    {0x2C9, 1, 1, "bPrivacy"},
}};

// waWhiteBalanceComponent is 2 × 10 = 20 bytes, 0x32A..0x33D. wMultiplierLimit ends at 0x354, the
// table's end.
constexpr std::array<F, 16> kVideoControl2Fields{{
    {0x2CA, 2, 5, "wBacklightCompensation"},
    {0x2D4, 2, 5, "wBrightness"},
    {0x2DE, 2, 5, "wContrast"},
    {0x2E8, 2, 5, "wGain"},
    {0x2F2, 1, 2, "bPowerLineFreq"},
    {0x2F4, 2, 5, "wHue"},
    {0x2FE, 1, 2, "bHueAuto"},
    {0x300, 2, 5, "wSaturation"},
    {0x30A, 2, 5, "wSharpness"},
    {0x314, 2, 5, "wGamma"},
    {0x31E, 2, 5, "wWhiteBalanceTemperature"},
    {0x328, 1, 2, "bWhiteBalanceTemperatureAuto"},
    {0x32A, 2, 10, "waWhiteBalanceComponent"},
    {0x33E, 1, 2, "bWhiteBalanceComponentAuto"},
    {0x340, 2, 5, "wMultiplierStep"},
    {0x34A, 2, 5, "wMultiplierLimit"},
}};

// Unlike the other tables, these fields are not all back to back. The HID report ends at 0x8F7 and
// the next field is at 0x910, and each 3-byte frequency list is width × count long (15 × 3 = 45
// bytes from 0x911). wXU2CtrlNum ends at 0x9B9, the table's end.
constexpr std::array<F, 21> kDescriptorFields{{
    {0x800, 2, 1, "wbcdHID"},      {0x802, 1, 1, "bHID_Protocol"},
    {0x803, 1, 1, "bHID_EP_IDX"},  {0x804, 1, 1, "bHID_INTITV"},
    {0x805, 2, 1, "wHID_RPT_LEN"}, {0x807, 1, 240, "HID report"},
    {0x910, 1, 1, "bHsRec"},       {0x911, 3, 15, "high-speed record sample frequencies"},
    {0x93E, 1, 1, "bFsRec"},       {0x93F, 3, 10, "full-speed record sample frequencies"},
    {0x95F, 1, 1, "bHsPlay"},      {0x960, 3, 15, "high-speed playback sample frequencies"},
    {0x98D, 1, 1, "bFsPlay"},      {0x98E, 3, 10, "full-speed playback sample frequencies"},
    {0x9AC, 2, 1, "wHsRec"},       {0x9AE, 2, 1, "wFsRec"},
    {0x9B0, 2, 1, "wHsPlay"},      {0x9B2, 2, 1, "wFsPlay"},
    {0x9B4, 1, 1, "bActualXUNum"}, {0x9B5, 2, 1, "wXU1CtrlNum"},
    {0x9B7, 2, 1, "wXU2CtrlNum"},
}};

// Offsets are from the record's start. wWBGreenMin at 30 ends at 32, the record's size, and
// bAuxLedBright covers bytes 2..5.
constexpr std::array<F, 20> kDriverFields{{
    {0, 1, 1, "bAuxLedDis"},           {1, 1, 1, "bAuxLedDef"},   {2, 1, 4, "bAuxLedBright"},
    {6, 1, 1, "bPrivacyDis"},          {7, 1, 1, "bPrivacyDef"},  {8, 1, 1, "bWBComponentDis"},
    {9, 2, 1, "wWBBlueDef"},           {11, 2, 1, "wWBRedDef"},   {13, 1, 1, "bWBBlueRes"},
    {14, 1, 1, "bWBRedRes"},           {15, 2, 1, "wWBBlueMax"},  {17, 2, 1, "wWBRedMax"},
    {19, 2, 1, "wWBBlueMin"},          {21, 2, 1, "wWBRedMin"},   {23, 1, 1, "bWBComponentAutoDis"},
    {24, 1, 1, "bWBComponentAutoDef"}, {25, 2, 1, "wWBGreenDef"}, {27, 1, 1, "bWBGreenRes"},
    {28, 2, 1, "wWBGreenMax"},         {30, 2, 1, "wWBGreenMin"},
}};

// Starts at 0x01, and bType covers the bytes that HasFamilyMarker compares. EEPROMSize at 0x14 is
// the byte that holds both the capacity and the AE flags. The table ends at 0x15, the first
// string's length byte.
constexpr std::array<F, 14> kCompactHeaderFields{{
    {0x01, 1, 3, "bType"},
    {0x04, 2, 1, "wVendorID"},
    {0x06, 2, 1, "wProductID"},
    {0x08, 2, 1, "bcdDevice"},
    {0x0A, 1, 1, "bMaxPower"},
    {0x0B, 1, 1, "bS3S4backup"},
    {0x0C, 1, 1, "VdoImgDrop"},
    {0x0D, 1, 1, "KeyUsage"},
    {0x0E, 1, 1, "LEDUsage"},
    {0x0F, 1, 1, "WriteProtect"},
    {0x10, 1, 1, "WPUsage"},
    {0x11, 1, 1, "bmCTControls"},
    {0x12, 1, 2, "bmPUControls"},
    {0x14, 1, 1, "EEPROMSize"},
}};

// Offsets start at 1, after the record's length byte, so eight 1-byte fields end at 9.
constexpr std::array<F, 8> kFirstAeFields{{
    {1, 1, 1, "ubPeriod"},
    {2, 1, 1, "ubYTarget"},
    {3, 1, 1, "ubUnderThd"},
    {4, 1, 1, "ubOverThd"},
    {5, 1, 1, "ubSmooth"},
    {6, 1, 1, "ubSpeedH"},
    {7, 1, 1, "ubSpeedL"},
    {8, 1, 1, "ubBLFactor"},
}};

// Seven 2-byte fields end at 15, then six 1-byte fields end at 21.
constexpr std::array<F, 13> kSecondAeFields{{
    {1, 2, 1, "uwInitGain"},
    {3, 2, 1, "uwMaxGain"},
    {5, 2, 1, "uwLLMaxGain"},
    {7, 2, 1, "uwSTBHB"},
    {9, 2, 1, "uwSTBLB"},
    {11, 2, 1, "uwUNSTBHB"},
    {13, 2, 1, "uwUNSTBLB"},
    {15, 1, 1, "ubMinGain"},
    {16, 1, 1, "ubEptIdx"},
    {17, 1, 1, "ubInitIdx"},
    {18, 1, 1, "ubMinIdx"},
    {19, 1, 1, "ubMaxIdx"},
    {20, 1, 1, "ubLLMaxIdx"},
}};

// Each control holds DEF, DEF again, Res, MIN and MAX.
constexpr std::array<F, 13> kVideoControlDataFields{{
    {0, 2, 5, "Back Light Comp."},
    {10, 2, 5, "Brightness"},
    {20, 2, 5, "Contrast"},
    {30, 2, 5, "Gain"},
    {40, 1, 2, "Power Line Frequency"},
    {42, 2, 5, "Hue"},
    {52, 1, 2, "reserved"},
    {54, 2, 5, "Saturation"},
    {64, 2, 5, "Sharpness"},
    {74, 2, 5, "Gamma"},
    {84, 2, 5, "White Balance Temperature"},
    {94, 1, 2, "White Balance Temperature Auto"},
    {96, 1, 22, "reserved"},
}};

// Areas 0 to 3 lie back to back from 0x040 to 0x13F, 0x40 bytes each.
constexpr std::array<StringArea, 6> kStringAreas{{
    {0, 0x040, 0x40},
    {1, 0x080, 0x40},
    {2, 0x0C0, 0x40},
    {3, 0x100, 0x40},
    {4, 0x140, 0x80},
    {5, 0x180, 0x40},
}};

} // namespace

// The range 0x00..0x35 includes 0x22..0x33, which no field in this table names.
const FieldTable kFixedDeviceCapabilities{"device capabilities", 0x00, 0x35,
                                          kDeviceCapabilityFields};
const FieldTable kSeries74StringOffsets{"74 series string offsets", 0x22, 0x2C, kSeries74Fields};
const FieldTable kAudioControlFields{"audio controls", 0x22, 0x34, kAudioFields};
const FieldTable kVideoControlInfo{"video control info", 0x200, 0x223, kVideoControlInfoFields};
const FieldTable kVideoControlParameters1{"video control parameters 1", 0x223, 0x2CA,
                                          kVideoControl1Fields};
const FieldTable kVideoControlParameters2{"video control parameters 2", 0x2CA, 0x354,
                                          kVideoControl2Fields};
const FieldTable kDescriptorParameters{"descriptor parameters", 0x800, 0x9B9, kDescriptorFields};
// Record-relative; in the fixed layout the record starts at kFixedDriverParametersOffset.
const FieldTable kDriverParameters{"driver parameters", 0, 32, kDriverFields};
const FieldTable kCompactHeader{"compact header", 0x01, 0x15, kCompactHeaderFields};
const FieldTable kFirstAeRecord{"first AE record", 0, 9, kFirstAeFields};
const FieldTable kSecondAeRecord{"second AE record", 0, 21, kSecondAeFields};
const FieldTable kCompactVideoControlData{"video control data", 0, 118, kVideoControlDataFields};
// A span over the constant array, so its size is always 6.
const std::span<const StringArea> kFixedStringAreas{kStringAreas};

} // namespace tindrel
