/*
 * Builds the control templates for the main window and the About box, and composes the version
 * label text. buildMainWindow lists every control with its caption, rectangle, style flags and
 * radio group, using the small control, frame and bar helpers. MainWindowLayout and AboutLayout
 * each build their template once, on the first call, and hand out the same object afterwards.
 * Rectangles are x, y, width and height: the Source frame at {6, 4, 216, 162} ends at x 222, and
 * the Target frame starts at 228.
 */
#include "ui/main/MainWindowLayout.h"

#include "ui/main/MainWindowIds.h"

namespace tindrel {
namespace {

using K = ControlKind;
namespace s = style;
namespace m = main_id;

// Exclusive radio groups: the mode and all-in-one radios share one, each source pair has its own.
constexpr int kModeGroup = 1;
// kRomGroup, kParamGroup and kSensorGroup each hold one Flash/File pair, so choosing the ROM file
// does not clear the parameter Flash choice.
constexpr int kRomGroup = 2;
constexpr int kParamGroup = 3;
constexpr int kSensorGroup = 4;
// kSumGroup holds only the Check Sum "File" radio.
constexpr int kSumGroup = 5;

// Every control goes through here; flags default to none and group to 0, the group every non-radio
// control keeps, and the last template field is always 0.
ControlTemplate control(ControlId id, K kind, const char* caption, Rect rect,
                        StyleFlags flags = s::None, int group = 0) {
    return ControlTemplate{id, kind, caption, rect, flags, group, 0};
}

// Group boxes take kStaticId unless given an id, as AioGroup, SaveFileGroup, CheckSumGroup and
// RomDumpGroup are.
ControlTemplate frame(const char* caption, Rect rect, ControlId id = kStaticId) {
    return control(id, K::GroupBox, caption, rect);
}

ControlTemplate bar(ControlId id, Rect rect, StyleFlags flags = s::None) {
    return control(id, K::Bar, "", rect, flags);
}

// Each source row: a radio wide enough for "EEPROM", the "File:" radio, then the path edit; the
// buttons leave their captions room inside the frame.
DialogTemplate buildMainWindow() {
    // The window's template id, caption and a rectangle of 444 by 352; the control list is filled
    // in just below.
    DialogTemplate t{m::Dialog, "ZELTO ", {0, 0, 444, 352}, {}};
    // The raw numbers passed to bar are ids of decorative lines only. The save-side bars 1122 to
    // 1125 and 6000, 6001 and 6005 are the same seven ids as kSaveConnectorBars in the header,
    // which hides them together with the save check boxes. The four connector bars at x 216 with
    // width 12 span 216 to 228, bridging the gap between the Source and Target frames at each
    // source group's height. Bar 1121 at x 222 does the same for the Reservation frame, whose
    // right edge is at 222. The hidden controls all share the spot {240, 330}, over the service
    // buttons.
    t.controls = {
        // Sources.
        frame("Source", {6, 4, 216, 162}),
        frame("ROM", {12, 14, 204, 42}),
        control(m::RomFlash, K::Radio, "Flash", {18, 26, 46, 10}, s::None, kRomGroup),
        control(m::RomFile, K::Radio, "File:", {66, 26, 28, 10}, s::None, kRomGroup),
        control(m::RomPath, K::Edit, "", {96, 25, 114, 12}),
        control(m::DescriptorFile, K::CheckBox, "Descriptor", {18, 40, 60, 10}),
        control(m::DescriptorPath, K::Edit, "", {96, 39, 114, 12}),
        frame("Parameters", {12, 58, 204, 30}),
        control(m::ParamFlash, K::Radio, "Flash", {18, 71, 46, 10}, s::None, kParamGroup),
        control(m::ParamFile, K::Radio, "File:", {66, 71, 28, 10}, s::None, kParamGroup),
        control(m::ParamPath, K::Edit, "", {96, 70, 76, 12}),
        control(m::ParamEdit, K::PushButton, "Edit", {176, 69, 34, 14}),
        frame("Sensor Init Table", {12, 90, 204, 30}),
        control(m::SensorFlash, K::Radio, "Flash", {18, 103, 46, 10}, s::None, kSensorGroup),
        control(m::SensorFile, K::Radio, "File:", {66, 103, 28, 10}, s::None, kSensorGroup),
        control(m::SensorPath, K::Edit, "", {96, 102, 114, 12}),
        frame("All In One", {12, 122, 204, 38}, m::AioGroup),
        control(m::AioFlash, K::Radio, "Flash", {18, 136, 46, 10}, s::None, kModeGroup),
        control(m::AioFile, K::Radio, "File:", {66, 136, 28, 10}, s::None, kModeGroup),
        control(m::AioPath, K::Edit, "", {96, 135, 50, 12}),
        control(m::AioEditParameter, K::PushButton, "Edit Parameter", {150, 134, 60, 14}),

        // Reservation.
        frame("Reservation", {6, 168, 216, 40}),
        control(m::KeepDescriptor, K::CheckBox, "Descriptor", {12, 180, 64, 10}),
        control(m::KeepDefects, K::CheckBox, "Defect Pos.", {80, 180, 64, 10}),
        control(m::KeepManufacturer, K::CheckBox, "Manufacturer", {148, 180, 68, 10}),
        control(m::KeepCustom, K::CheckBox, "Custom Space", {12, 194, 64, 10}),
        control(m::KeepSerial, K::CheckBox, "Serial Number", {80, 194, 64, 10}),

        // Target.
        frame("Target", {228, 4, 210, 204}),
        frame("Burn Option", {234, 14, 198, 56}),
        control(m::SeparateMode, K::Radio, "ROM - Parameters - Sensor Init Table",
                {240, 26, 146, 10}, s::None, kModeGroup),
        control(m::AllInOneMode, K::Radio, "All In One", {240, 39, 80, 10}, s::None, kModeGroup),
        control(m::BurnToDevice, K::CheckBox, "Burn all sources into the FLASH",
                {240, 54, 140, 10}),
        control(m::EzGo, K::PushButton, "EZ GO", {392, 40, 34, 24}),
        frame("Save File", {234, 72, 198, 84}, m::SaveFileGroup),
        control(m::SaveAll, K::CheckBox, "Save all sources into A FILE", {240, 84, 140, 10}),
        bar(6000, {244, 95, 1, 6}),
        bar(1122, {244, 101, 8, 1}),
        control(m::SaveDescriptor, K::CheckBox, "Save Descriptor", {256, 97, 120, 10}),
        bar(6001, {244, 102, 1, 12}),
        bar(1123, {244, 114, 8, 1}),
        control(m::SaveParameters, K::CheckBox, "Save Parameters", {256, 110, 120, 10}),
        bar(6005, {244, 115, 1, 12}),
        bar(1124, {244, 127, 8, 1}),
        control(m::SaveSensor, K::CheckBox, "Save Sensor Init Table", {256, 123, 120, 10}),
        bar(1125, {244, 140, 8, 1}),
        control(m::SaveDefects, K::CheckBox, "Save Defect Pixel Pos", {256, 136, 120, 10}),
        control(m::Browse, K::PushButton, "Browse", {234, 162, 40, 14}),
        control(m::TargetPath, K::Edit, "", {278, 163, 154, 12}),
        control(m::AutoReset, K::CheckBox, "Auto Reset", {234, 186, 70, 10}),
        // Connectors from each source group across to the target side.
        bar(1117, {216, 35, 12, 1}),
        bar(1118, {216, 73, 12, 1}),
        bar(1119, {216, 105, 12, 1}),
        bar(1120, {216, 141, 12, 1}),
        bar(1121, {222, 188, 6, 1}),
        bar(1129, {274, 169, 4, 1}),
        bar(1139, {232, 158, 200, 1}),
        bar(6002, {388, 26, 1, 40}),
        bar(6003, {388, 26, 4, 1}),
        bar(6004, {388, 66, 4, 1}),

        // Steps, loop and run.
        bar(m::StepSeparator, {6, 212, 432, 1}, s::Grey),
        control(m::EraseIndicator, K::PushButton, "ERASE", {6, 217, 58, 22}),
        control(m::CheckIndicator, K::PushButton, "CHECK", {68, 217, 58, 22}),
        control(m::ProgIndicator, K::PushButton, "PROG", {130, 217, 58, 22}),
        control(m::VerifyIndicator, K::PushButton, "VERIFY", {192, 217, 58, 22}),
        control(m::ResultIndicator, K::PushButton, "RESULT", {254, 217, 84, 22}),
        control(m::StepErase, K::CheckBox, "ERASE", {10, 242, 50, 10}),
        control(m::StepCheck, K::CheckBox, "CHECK", {72, 242, 50, 10}),
        control(m::StepProg, K::CheckBox, "PROG", {134, 242, 50, 10}),
        control(m::StepVerify, K::CheckBox, "VERIFY", {196, 242, 50, 10}),
        control(m::ForceCpuRate, K::CheckBox, "Force CPU Rate 12M", {256, 242, 84, 10}),
        control(m::LoopCountLabel, K::Label, "Loop Count", {344, 219, 44, 10}),
        control(m::LoopCount, K::Edit, "", {392, 217, 46, 12}),
        control(m::LoopTest, K::PushButton, "Loop Test", {344, 234, 44, 18}),
        control(m::Go, K::DefaultButton, "GO", {392, 234, 46, 18}),
        control(m::Progress, K::Progress, "", {6, 256, 432, 9}),

        // Service functions.
        frame("VID/PID", {6, 268, 106, 56}),
        control(kStaticId, K::Label, "VID:0x", {12, 281, 26, 10}),
        control(m::Vid, K::Edit, "", {40, 280, 32, 12}),
        control(kStaticId, K::Label, "PID:0x", {12, 295, 26, 10}),
        control(m::Pid, K::Edit, "", {40, 294, 32, 12}),
        control(m::ModifyInf, K::PushButton, "Modify INF Setting", {12, 308, 94, 13}),
        frame("Flash Erase", {116, 268, 92, 56}),
        control(m::EraseSf, K::PushButton, "Erase SF", {122, 280, 80, 14}),
        control(m::WriteProtect, K::CheckBox, "WP:0x", {122, 300, 36, 10}),
        control(m::WriteProtectValue, K::Edit, "", {160, 299, 42, 12}),
        frame("Check Sum", {212, 268, 110, 56}, m::CheckSumGroup),
        control(m::CheckSumFile, K::Radio, "File", {218, 281, 28, 10}, s::None, kSumGroup),
        control(m::CheckSumPath, K::Edit, "", {248, 280, 68, 12}),
        control(m::Sum, K::PushButton, "SUM", {218, 298, 28, 14}),
        control(m::SumResult, K::Edit, "", {248, 299, 58, 12}),
        control(kStaticId, K::Label, "d", {308, 301, 8, 10}),
        frame("ROM Dump", {326, 268, 112, 56}, m::RomDumpGroup),
        control(m::RomDumpFromLabel, K::Label, "0x", {332, 282, 10, 10}),
        control(m::RomDumpFrom, K::Edit, "", {344, 281, 36, 12}),
        control(m::RomDumpToLabel, K::Label, "to 0x", {384, 282, 20, 10}),
        control(m::RomDumpTo, K::Edit, "", {404, 281, 30, 12}),
        control(m::RomDump, K::PushButton, "Dump", {332, 300, 40, 14}),
        control(m::FirmwareVersion, K::PushButton, "Get F/W Version", {6, 330, 80, 16}),
        control(m::SfType, K::PushButton, "Get SF Type", {90, 330, 70, 16}),
        control(m::BpStatus, K::PushButton, "BP0/BP1 Status", {164, 330, 70, 16}),
        control(m::VersionLabel, K::Label, kVersionText, {300, 334, 138, 10}),

        // Never shown.
        control(m::FlashTypeLabel, K::Label, "Flash Type", {240, 330, 40, 10},
                s::Hidden | s::Disabled),
        control(m::FlashType, K::DropDown, "", {240, 330, 50, 60}, s::Hidden | s::Disabled),
        control(m::TimingTableEdit, K::PushButton, "Timing Table Edit", {240, 330, 50, 14},
                s::Hidden),
        control(m::Mxic, K::PushButton, "MXIC", {240, 330, 30, 14}, s::Hidden),
        control(m::St, K::PushButton, "ST", {240, 330, 30, 14}, s::Hidden),
        control(m::Sst, K::PushButton, "SST", {240, 330, 30, 14}, s::Hidden),
        control(m::FlashVerify, K::PushButton, "Flash Verify", {240, 330, 50, 14},
                s::Hidden | s::Disabled),
        control(m::FlashDump, K::PushButton, "Flash Dump", {240, 330, 50, 14},
                s::Hidden | s::Disabled),
        control(m::SectorLabel, K::PushButton, "Sector NO. (0~F)", {240, 330, 60, 14},
                s::Hidden | s::Disabled),
        control(m::SectorErase, K::PushButton, "Sector Erase", {240, 330, 50, 14},
                s::Hidden | s::Disabled),
        control(m::Sector, K::Edit, "", {240, 330, 20, 12}, s::Hidden | s::Disabled),
    };
    // An operator dismissing message boxes with Escape must not close the tool by one press too
    // many; the close box and the system menu still close it.
    t.escape = EscapeKey::Ignored;
    // Returned by value into the function-local static of MainWindowLayout, its only caller.
    return t;
}

// The About box: template id 100, a 170 by 62 rectangle, one label and an OK button carrying
// kIdOk.
DialogTemplate buildAbout() {
    return DialogTemplate{
        100,
        "About Tindrel",
        {0, 0, 170, 62},
        {
            control(kStaticId, K::Label, "Tindrel Version 1.0", {40, 14, 110, 10}),
            control(kIdOk, K::DefaultButton, "OK", {113, 40, 50, 14}),
        }};
}

} // namespace

// The static local is built on the first call, only once even when threads race, and lives until
// program exit, so callers may keep the reference.
const DialogTemplate& MainWindowLayout() {
    static const DialogTemplate layout = buildMainWindow();
    return layout;
}

// The same once-only build, for the About box.
const DialogTemplate& AboutLayout() {
    static const DialogTemplate layout = buildAbout();
    return layout;
}

// For example, "x.dll" gives the release text followed by " on x.dll", while an empty name leaves
// the release text alone, with no trailing " on ".
std::string VersionLabelText(const std::string& deviceLibrary) {
    std::string text = kReleaseVersionText;
    if (!deviceLibrary.empty())
        text += " on " + deviceLibrary;
    return text;
}

} // namespace tindrel
