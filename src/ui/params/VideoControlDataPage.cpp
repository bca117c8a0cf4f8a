/*
 * Shows the video control data record of CompactVideo, which starts at recordOffset_;
 * setRecordOffset must be called before load or store. Each of the nine rows owns a ten-byte slot
 * in the record, and separate pairs of bytes hold the power line frequency and the white balance
 * auto flag. load writes the slot values into hex boxes and puts each slider at DEF. A text change
 * in MIN, MAX or Res sets the slider's range again and moves it to MIN, and moving the slider
 * writes DEF. store checks the power line choice, writes every slot and fills the fixed bytes with
 * ff.
 */
#include "ui/params/VideoControlDataPage.h"

#include "common/TextNumber.h"
#include "ui/params/EditorMessages.h"
#include "ui/params/FieldBoxes.h"
#include "ui/params/PageForm.h"
#include "ui/params/SignedHex.h"

#include <array>
#include <optional>

namespace tindrel {

// A control's row and where its five values sit in the record: DEF, DEF again, Res, MIN, MAX.
struct VideoControlRow {
    const char* caption;
    ControlId min;
    ControlId max;
    ControlId res;
    ControlId def;
    ControlId slider;
    ControlId setButton;
    // The slot start within the record: DEF at +0 and +2, Res at +4, MIN at +6 and MAX at +8. For
    // example, Contrast at 20 puts MIN at 26.
    std::size_t offset;
};

namespace {

using Row = VideoControlRow;

// The slot order differs from the row order: Back Light Comp. sits at 0 and Gain at 30.
constexpr std::array<Row, 9> kRows{{
    {"Brightness", 1001, 1002, 1007, 1003, 1193, 1084, 10},
    {"Contrast", 1008, 1009, 1010, 1011, 1194, 1086, 20},
    {"Hue", 1012, 1013, 1015, 1016, 1195, 1087, 42},
    {"Saturation", 1017, 1018, 1019, 1020, 1196, 1088, 54},
    {"Sharpness", 1021, 1022, 1023, 1024, 1197, 1089, 64},
    {"Gamma", 1025, 1026, 1027, 1028, 1198, 1090, 74},
    {"WBTemperature", 1029, 1030, 1031, 1032, 1199, 1091, 84},
    {"Back Light Comp.", 1033, 1035, 1036, 1038, 1200, 1092, 0},
    {"Gain", 1014, 1137, 1037, 1039, 1204, 1093, 30},
}};
constexpr std::size_t kBrightness = 0;
constexpr std::size_t kWbTemperature = 6;

// Record offsets besides the controls.
constexpr std::size_t kPowerLine = 40;
// Bytes 52 and 53 lie between Hue's slot (42 to 51) and Saturation's slot at 54.
constexpr std::size_t kAfterHue = 52;
constexpr std::size_t kWbAuto = 94;
constexpr std::size_t kTail = 96;
constexpr std::size_t kTailSize = 22;
// Written when no radio is checked; on load it clears all three radios.
constexpr std::uint8_t kNoPowerLine = 255;

struct PowerLineChoice {
    ControlId radio;
    std::uint8_t value;
};
constexpr std::array<PowerLineChoice, 3> kPowerLineChoices{{
    {CSetParam_4::kPowerLineOff, 0},
    {CSetParam_4::kPowerLine50Hz, 1},
    {CSetParam_4::kPowerLine60Hz, 2},
}};
constexpr int kPowerLineGroup = 1;

// Columns of a row, in dialog units.
constexpr int kCaptionX = 6, kMinX = 74, kMaxX = 102, kResX = 130, kDefX = 158, kSliderX = 188,
              kSetX = 376, kAutoX = 440;
// Row i sits at y = 20 + 20 * i, so Gain (i = 8) is at 180 and the power line group at 20 + 9 * 20
// + 4 = 204.
constexpr int kTop = 20, kPitch = 20;

DialogTemplate pageTemplate() {
    using K = ControlKind;
    DialogTemplate page{109, "Video Control Data", kPageArea, {}};
    auto add = [&](ControlId id, K kind, std::string caption, Rect rect, StyleFlags flags = 0,
                   int group = 0) {
        page.controls.push_back({id, kind, caption, rect, flags, group});
    };
    add(kStaticId, K::Label, "MIN", {kMinX, 8, 26, 8});
    add(kStaticId, K::Label, "MAX", {kMaxX, 8, 26, 8});
    add(kStaticId, K::Label, "Res", {kResX, 8, 26, 8});
    add(kStaticId, K::Label, "DEF", {kDefX, 8, 26, 8});
    add(kStaticId, K::Label, "Auto", {kAutoX, 8, 30, 8});
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        const int y = kTop + static_cast<int>(i) * kPitch;
        add(kStaticId, K::Label, row.caption, {kCaptionX, y + 2, 66, 8});
        add(row.min, K::Edit, "", {kMinX, y, 26, 12});
        add(row.max, K::Edit, "", {kMaxX, y, 26, 12});
        add(row.res, K::Edit, "", {kResX, y, 26, 12});
        // DEF is read-only, so only the slider or load changes it.
        add(row.def, K::Edit, "", {kDefX, y, 26, 12}, style::ReadOnly);
        add(row.slider, K::Slider, "", {kSliderX, y - 1, 184, 14});
        add(row.setButton, K::PushButton, "Set Slider Bar", {kSetX, y - 1, 60, 14});
        // Only the white balance temperature row gets the auto box, captioned "DEF".
        if (i == kWbTemperature)
            add(CSetParam_4::kWbTemperatureAuto, K::CheckBox, "DEF", {kAutoX, y, 36, 12});
    }
    const int y = kTop + static_cast<int>(kRows.size()) * kPitch + 4;
    add(kStaticId, K::GroupBox, "Power Line Freq.", {kCaptionX, y, 200, 28});
    add(CSetParam_4::kPowerLineOff, K::Radio, "OFF", {kCaptionX + 10, y + 12, 40, 10}, 0,
        kPowerLineGroup);
    add(CSetParam_4::kPowerLine50Hz, K::Radio, "50Hz", {kCaptionX + 70, y + 12, 40, 10}, 0,
        kPowerLineGroup);
    add(CSetParam_4::kPowerLine60Hz, K::Radio, "60Hz", {kCaptionX + 130, y + 12, 40, 10}, 0,
        kPowerLineGroup);
    return page;
}

// A negative position is masked to 16 bits, so -1 shows as ffff and -32768 as 8000, and
// ParseSignedHex16 reads both back to the same position.
std::string defaultText(int position) {
    return FormatHex(static_cast<std::uint32_t>(position < 0 ? position & 0xFFFF : position),
                     HexFormat::Plain);
}

} // namespace

CSetParam_4::CSetParam_4(DialogHost& host) : ParameterPage(host, pageTemplate()) {
    for (const Row& row : kRows) {
        for (ControlId box : {row.min, row.max, row.res})
            onEvent(EventKind::TextChanged, box,
                    [this, &row](const Event&) { setUpSlider(row, false); });
        onEvent(EventKind::SelectionChanged, row.slider,
                [this, &row](const Event&) { sliderMoved(row); });
    }
}

void CSetParam_4::setUpSlider(const VideoControlRow& row, bool atDefault) {
    const std::array<std::string, 4> texts{text(row.min), text(row.max), text(row.res),
                                           text(row.def)};
    for (const std::string& value : texts) {
        // If any of the four boxes is empty, the slider is disabled at position 0 of a 0 to 1
        // range.
        if (value.empty()) {
            setRange(row.slider, 0, 1);
            setPos(row.slider, 0);
            enable(row.slider, false);
            return;
        }
    }
    const int min = ParseSignedHex16(texts[0]);
    const int max = ParseSignedHex16(texts[1]);
    // When MAX is below MIN the slider is disabled, and its range and position are left as they
    // were.
    if (max < min) {
        enable(row.slider, false);
        return;
    }
    setRange(row.slider, min, max);
    enable(row.slider, true);
    // For example, MIN ff80 and MAX 007f give a range of -128 to 127.
    setPos(row.slider, atDefault ? ParseSignedHex16(texts[3]) : min);
}

void CSetParam_4::sliderMoved(const VideoControlRow& row) {
    setText(row.def, defaultText(pos(row.slider)));
}

void CSetParam_4::load(PageContext& context) {
    const std::span<const std::uint8_t> record = context.block;
    const std::size_t base = recordOffset_;
    for (const Row& row : kRows) {
        // DEF is read from the copy at +2; the copy at +0 is never read.
        setText(row.def, FormatHex(ReadNumber(record, base + row.offset + 2, 2), HexFormat::Plain));
        setText(row.res, FormatHex(ReadNumber(record, base + row.offset + 4, 2), HexFormat::Plain));
        setText(row.min, FormatHex(ReadNumber(record, base + row.offset + 6, 2), HexFormat::Plain));
        setText(row.max, FormatHex(ReadNumber(record, base + row.offset + 8, 2), HexFormat::Plain));
    }
    // The WB auto flag and the power line frequency are also read from the second byte of their
    // pair.
    check(kWbTemperatureAuto, ReadNumber(record, base + kWbAuto + 1, 1) != 0);
    const std::uint32_t powerLine = ReadNumber(record, base + kPowerLine + 1, 1);
    // Run after all boxes are filled, so that each slider sits at the record's DEF.
    for (const Row& row : kRows)
        setUpSlider(row, true);
    // 255 clears all radios, a value that matches a choice checks only that radio, and any other
    // value leaves the radios as they were.
    if (powerLine == kNoPowerLine) {
        for (const PowerLineChoice& choice : kPowerLineChoices)
            check(choice.radio, false);
    }
    for (const PowerLineChoice& choice : kPowerLineChoices) {
        if (choice.value == powerLine) {
            for (const PowerLineChoice& other : kPowerLineChoices)
                check(other.radio, other.value == powerLine);
        }
    }
}

bool CSetParam_4::store(PageContext& context) {
    std::optional<std::uint8_t> powerLine;
    for (const PowerLineChoice& choice : kPowerLineChoices) {
        if (isChecked(choice.radio))
            powerLine = choice.value;
    }
    // A missing choice is accepted only when Brightness MIN, MAX and DEF each parse to -1, as ffff
    // does; 255 is then written.
    if (!powerLine) {
        const Row& brightness = kRows[kBrightness];
        for (ControlId box : {brightness.min, brightness.max, brightness.def}) {
            if (ParseSignedHex16(text(box)) != -1) {
                context.sink.message(MessageOf(EditorMessage::PowerLineMissing));
                return false;
            }
        }
        powerLine = kNoPowerLine;
    }
    const std::span<std::uint8_t> record = context.block;
    const std::size_t base = recordOffset_;
    for (const Row& row : kRows) {
        // Boxes are read unsigned and written as two bytes, so ffff becomes 65535. DEF fills both
        // of its copies.
        const std::uint32_t def = HexCStringToDec(text(row.def)).value;
        WriteNumber(record, base + row.offset, 2, def);
        WriteNumber(record, base + row.offset + 2, 2, def);
        WriteNumber(record, base + row.offset + 4, 2, HexCStringToDec(text(row.res)).value);
        WriteNumber(record, base + row.offset + 6, 2, HexCStringToDec(text(row.min)).value);
        WriteNumber(record, base + row.offset + 8, 2, HexCStringToDec(text(row.max)).value);
    }
    WriteNumber(record, base + kPowerLine, 1, *powerLine);
    WriteNumber(record, base + kPowerLine + 1, 1, *powerLine);
    // Bytes 52 to 53 and the tail, bytes 96 to 117, are always written as ff, so the record spans
    // 118 bytes from recordOffset_.
    WriteNumber(record, base + kAfterHue, 2, 0xFFFF);
    const std::uint32_t wbAuto = isChecked(kWbTemperatureAuto) ? 1 : 0;
    WriteNumber(record, base + kWbAuto, 1, wbAuto);
    WriteNumber(record, base + kWbAuto + 1, 1, wbAuto);
    for (std::size_t i = 0; i < kTailSize; ++i)
        WriteNumber(record, base + kTail + i, 1, 0xFF);
    return true;
}

} // namespace tindrel
