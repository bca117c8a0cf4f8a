/*
 * Builds and runs the "Device Capabilities" page for the compact layouts. The constructor turns
 * the row tables into lists of hex boxes. applyStartStates shows, hides or disables controls by
 * storage kind and by the flags byte at compact::kSizeByte. load reads the header, walks four
 * length-prefixed string descriptors, copies the S3/S4 info into context.carried, and for
 * CompactAe reads the AE records that the flags mark as present. store writes the same chain back
 * in the same order, checks it against the EEPROM capacity and sets ParameterLength; storeAeArea
 * then lays out the AE records from AEParam. The record lengths that load leaves in carried decide
 * whether storeAeArea writes box values or only filler.
 */
#include "ui/params/CompactCapabilityPage.h"

#include "common/TextNumber.h"
#include "params/CompactChain.h"
#include "params/UsbString.h"
#include "ui/params/EditorMessages.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

// The order of these boxes is the order in which their descriptors follow each other in the block.
constexpr std::array<ControlId, 4> kStringBoxes{1017, 1018, 1019, 1020};
constexpr std::uint8_t kFirstAeLength = 9;
constexpr std::uint8_t kSecondAeLength = 21;
// A single length byte of 1 is written in place of an AE record that is absent.
constexpr std::uint8_t kAbsentRecord = 1;
// AEParam lives in the top three bits of the flags byte. For example, a flags byte of 0x6A holds
// AEParam 3, because 0x6A >> 5 is 3.
constexpr int kAeShift = 5;

// bType spans three boxes, which store reads back as the three-byte type it compares with the
// family marker. EEPROMSize and AEParam are not in these rows, so LoadBoxes and StoreBoxes never
// touch them.
const std::vector<FieldBoxes> kHeaderRows{
    {"bType", {1001, 1002, 1007}},
    {"wVendorID", {1003}, HexFormat::FourDigits},
    {"wProductID", {1008}, HexFormat::FourDigits},
    {"bcdDevice", {1009}, HexFormat::FourDigits},
    {"bMaxPower", {1024}},
    {"bS3S4backup", {1022}},
    {"VdoImgDrop", {1023}},
    {"KeyUsage", {1010}},
    {"LEDUsage", {1011}},
    {"WriteProtect",
     {CSetDevCap2::kWriteProtect},
     HexFormat::Plain,
     CSetDevCap2::kWriteProtectLabel},
    {"WPUsage", {1013}},
    {"bmCTControls", {1015}},
    {"bmPUControls", {1016, 1025}},
};

// Each AE row carries a label id. pageTemplate uses it to start the row hidden, and showRecord
// uses it to toggle the row.
const std::vector<FieldBoxes> kFirstAeRows{
    {"ubPeriod", {1026}, HexFormat::Plain, 1170},   {"ubYTarget", {1027}, HexFormat::Plain, 1171},
    {"ubUnderThd", {1028}, HexFormat::Plain, 1172}, {"ubOverThd", {1029}, HexFormat::Plain, 1173},
    {"ubSmooth", {1030}, HexFormat::Plain, 1174},   {"ubSpeedH", {1031}, HexFormat::Plain, 1175},
    {"ubSpeedL", {1032}, HexFormat::Plain, 1176},   {"ubBLFactor", {1033}, HexFormat::Plain, 1177},
};

const std::vector<FieldBoxes> kSecondAeRows{
    {"uwInitGain", {1035}, HexFormat::FourDigits, 1178},
    {"uwMaxGain", {1036}, HexFormat::FourDigits, 1179},
    {"uwLLMaxGain", {1038}, HexFormat::FourDigits, 1180},
    {"uwSTBHB", {1014}, HexFormat::FourDigits, 1181},
    {"uwSTBLB", {1137}, HexFormat::FourDigits, 1182},
    {"uwUNSTBHB", {1037}, HexFormat::FourDigits, 1183},
    {"uwUNSTBLB", {1039}, HexFormat::FourDigits, 1184},
    {"ubMinGain", {1034}, HexFormat::Plain, 1185},
    {"ubEptIdx", {1040}, HexFormat::Plain, 1186},
    {"ubInitIdx", {1041}, HexFormat::Plain, 1187},
    {"ubMinIdx", {1042}, HexFormat::Plain, 1188},
    {"ubMaxIdx", {1043}, HexFormat::Plain, 1189},
    {"ubLLMaxIdx", {1044}, HexFormat::Plain, 1190},
};

DialogTemplate pageTemplate() {
    FormBuilder form(3, 64);
    FormGroup header = GroupOf(kCompactHeader, kHeaderRows, "Header");
    // The box is read-only: load fills it with the whole flags byte, and store never reads it
    // back.
    header.rows.push_back({"EEPROMSize",
                           CSetDevCap2::kEepromSizeLabel,
                           {CSetDevCap2::kEepromSize},
                           box_width::Byte,
                           style::ReadOnly});
    header.rows.push_back(
        {"AEParam", CSetDevCap2::kAeParamLabel, {CSetDevCap2::kAeParam}, box_width::Byte});
    form.add(header);
    FormGroup strings{"Strings", kStaticId, {}, 30};
    // Each string box is limited to kMaxStringCharacters characters.
    for (std::size_t i = 0; i < kStringBoxes.size(); ++i)
        strings.rows.push_back({"String " + std::to_string(i),
                                kStaticId,
                                {kStringBoxes[i]},
                                110,
                                style::None,
                                0,
                                static_cast<int>(kMaxStringCharacters)});
    form.add(strings);
    FormGroup first =
        GroupOf(kFirstAeRecord, kFirstAeRows, "First AE Record", CSetDevCap2::kFirstAeFrame);
    FormGroup second =
        GroupOf(kSecondAeRecord, kSecondAeRows, "Second AE Record", CSetDevCap2::kSecondAeFrame);
    form.add(first);
    form.add(second);
    DialogTemplate page = form.page(108, "Device Capabilities");
    // The AE records show once the block has them.
    for (ControlTemplate& control : page.controls) {
        const auto inRecord = [&](const std::vector<FieldBoxes>& rows) {
            return std::any_of(rows.begin(), rows.end(), [&](const FieldBoxes& row) {
                return row.labelId == control.id || row.boxes[0] == control.id;
            });
        };
        if (control.id == CSetDevCap2::kFirstAeFrame || control.id == CSetDevCap2::kSecondAeFrame ||
            inRecord(kFirstAeRows) || inRecord(kSecondAeRows))
            control.style |= style::Hidden;
    }
    return page;
}

// Reading past the end gives 0xFF instead of failing, so every later read from a short block also
// gives 0xFF.
std::uint8_t byteAt(std::span<const std::uint8_t> block, std::size_t offset) {
    return offset < block.size() ? block[offset] : 0xFF;
}

// Copies bytes into the block at offset; false, writing nothing, when they would pass its end.
bool put(std::span<std::uint8_t> block, std::size_t offset, std::span<const std::uint8_t> bytes) {
    // Testing offset first keeps size - offset from wrapping. For example, a 16-byte block with
    // offset 14 and 3 bytes gives 2 < 3, so the call returns false.
    if (offset > block.size() || block.size() - offset < bytes.size())
        return false;
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

} // namespace

CSetDevCap2::CSetDevCap2(DialogHost& host)
    : ParameterPage(host, pageTemplate()), header_(ExpandBoxes(kCompactHeader, kHeaderRows)),
      firstAe_(ExpandBoxes(kFirstAeRecord, kFirstAeRows)),
      secondAe_(ExpandBoxes(kSecondAeRecord, kSecondAeRows)) {}

void CSetDevCap2::showRecord(const std::vector<HexBox>& boxes, ControlId frame, bool shown) {
    showControl(frame, shown);
    // The row table is chosen by address: only firstAe_ gets the first rows, and any other vector
    // gets the second rows.
    const auto& rows = &boxes == &firstAe_ ? kFirstAeRows : kSecondAeRows;
    for (const FieldBoxes& row : rows) {
        showControl(row.boxes[0], shown);
        showControl(row.labelId, shown);
    }
}

void CSetDevCap2::applyStartStates(const PageContext& context) {
    // Serial flash hides the EEPROM size and shows write protect, EEPROM disables write protect,
    // and other storage kinds leave both as they are.
    const bool flash = context.storage == MemoryKind::SerialFlash;
    showControl(kEepromSize, !flash);
    showControl(kEepromSizeLabel, !flash);
    if (flash) {
        showControl(kWriteProtect, true);
        showControl(kWriteProtectLabel, true);
    } else if (context.storage == MemoryKind::Eeprom) {
        enable(kWriteProtect, false);
        enable(kWriteProtectLabel, false);
    }
    const bool ae = context.layout() == ParameterLayout::CompactAe;
    showControl(kAeParam, ae);
    showControl(kAeParamLabel, ae);
    // Visibility follows the flags in the block, not the AEParam box. The second record shows only
    // when the first one shows as well.
    const std::uint8_t flags = byteAt(context.block, compact::kSizeByte);
    const bool first = ae && (flags & compact::kFirstAeFlag) != 0;
    showRecord(firstAe_, kFirstAeFrame, first);
    showRecord(secondAe_, kSecondAeFrame, first && (flags & compact::kSecondAeFlag) != 0);
}

void CSetDevCap2::load(PageContext& context) {
    const std::span<const std::uint8_t> block = context.block;
    LoadBoxes(*this, header_, block);
    const std::uint8_t flags = byteAt(block, compact::kSizeByte);
    setText(kEepromSize, FormatHex(flags, HexFormat::Plain));
    std::size_t at = compact::kFirstString;
    for (ControlId box : kStringBoxes) {
        // Each descriptor begins with its own length. For example, lengths of 10 and 6 put the
        // second string 10 bytes after kFirstString and the third 16 bytes after it.
        const std::size_t length = byteAt(block, at);
        // A string that starts past the end gets an empty span.
        setText(box, StringDescriptorText(at < block.size() ? block.subspan(at) : block.last(0)));
        at += length;
    }
    const std::size_t end = at;
    // The S3/S4 info is kept in carried so that store can write it back unchanged, even when
    // edited strings change length and move it.
    for (std::size_t i = 0; i < context.carried.s3s4Info.size(); ++i)
        context.carried.s3s4Info[i] = byteAt(block, end + i);
    if (context.layout() != ParameterLayout::CompactAe)
        return;
    setText(kAeParam, FormatHex(flags >> kAeShift, HexFormat::Plain));
    // The lengths are preset to absent, so a block without the first AE flag leaves both at 1,
    // which storeAeArea never takes for a present record.
    context.carried.firstAeLength = kAbsentRecord;
    context.carried.secondAeLength = kAbsentRecord;
    if ((flags & compact::kFirstAeFlag) == 0)
        return;
    // The first AE record follows the S3/S4 info. The second record always starts kFirstAeLength
    // bytes later, whatever length byte the first one holds.
    const std::size_t first = end + compact::kS3S4InfoSize;
    context.carried.firstAeLength = byteAt(block, first);
    LoadBoxes(*this, firstAe_, block, first);
    if ((flags & compact::kSecondAeFlag) == 0)
        return;
    const std::size_t second = first + kFirstAeLength;
    context.carried.secondAeLength = byteAt(block, second);
    LoadBoxes(*this, secondAe_, block, second);
}

bool CSetDevCap2::store(PageContext& context) {
    const std::span<std::uint8_t> block = context.block;
    const bool eeprom = context.storage == MemoryKind::Eeprom;
    // The three bType boxes are parsed as hex and cut to one byte each.
    std::array<std::uint8_t, 3> type{};
    for (std::size_t i = 0; i < type.size(); ++i)
        type[i] = static_cast<std::uint8_t>(HexCStringToDec(text(header_[i].id)).value);
    const auto marker = FamilyMarker(context.layout());
    // The family marker is checked only for EEPROM, and a layout without a marker is refused there
    // too.
    if (eeprom &&
        (!marker || !std::equal(type.begin(), type.end(), marker->begin(), marker->end()))) {
        context.sink.message(MessageOf(EditorMessage::TypeInvalid));
        return false;
    }
    StoreBoxes(*this, header_, block);

    std::size_t at = compact::kFirstString;
    for (std::size_t i = 0; i < kStringBoxes.size(); ++i) {
        // Each string is encoded again, so where a string lands depends on the sizes of the
        // descriptors before it.
        const std::vector<std::uint8_t> descriptor = ToStringDescriptor(text(kStringBoxes[i]));
        const bool last = i + 1 == kStringBoxes.size();
        // Only the last string is checked against the capacity, and before the refusal only the
        // first two bytes of its descriptor are written.
        if (last && eeprom &&
            at + descriptor.size() > std::size_t(context.parameters.EepromCapacity)) {
            put(block, at, std::span(descriptor).first(2));
            context.sink.message(MessageOf(EditorMessage::StringsPassEeprom));
            return false;
        }
        put(block, at, descriptor);
        at += descriptor.size();
    }
    const std::size_t end = at;
    if (eeprom && end + compact::kS3S4InfoSize > std::size_t(context.parameters.EepromCapacity)) {
        context.sink.message(MessageOf(EditorMessage::S3S4InfoPassesEeprom));
        return false;
    }
    put(block, end, context.carried.s3s4Info);
    // ParameterLength here covers everything up to the end of the S3/S4 info; storeAeArea adds the
    // lengths of the AE records.
    context.parameters.ParameterLength = static_cast<int>(end + compact::kS3S4InfoSize);
    if (context.layout() != ParameterLayout::CompactAe)
        return true;
    return storeAeArea(context, end);
}

bool CSetDevCap2::storeAeArea(PageContext& context, std::size_t end) {
    const std::span<std::uint8_t> block = context.block;
    // AEParam uses bit 0 for the first record and bit 1 for the second. The value 2 is refused
    // because the second record needs the first.
    const std::uint32_t ae = HexCStringToDec(text(kAeParam)).value;
    if (ae != 0 && ae != 1 && ae != 3) {
        context.sink.message(MessageOf(EditorMessage::AeParamInvalid));
        return false;
    }
    // The low five bits are kept and the top three are replaced. For example, 0x2A with AEParam 3
    // gives (0x2A & 0x1F) | 0x60, which is 0x6A.
    if (compact::kSizeByte < block.size())
        block[compact::kSizeByte] =
            static_cast<std::uint8_t>((block[compact::kSizeByte] & 0x1F) | ae << kAeShift);
    CarriedState& carried = context.carried;
    const std::size_t first = end + compact::kS3S4InfoSize;
    const std::size_t second = first + kFirstAeLength;
    if ((ae & 1) != 0) {
        // The record is first written as its length byte followed by 0xFF filler. The box values
        // go over it only if the loaded record already had this length, so a record that has just
        // been switched on keeps the filler.
        std::vector<std::uint8_t> record(kFirstAeLength, 0xFF);
        record[0] = kFirstAeLength;
        put(block, first, record);
        if (carried.firstAeLength == kFirstAeLength)
            StoreBoxes(*this, firstAe_, block, first);
        // After this the carried length matches, so a later store writes the box values.
        carried.firstAeLength = kFirstAeLength;
        if ((ae & 2) != 0) {
            std::vector<std::uint8_t> secondRecord(kSecondAeLength, 0xFF);
            secondRecord[0] = kSecondAeLength;
            put(block, second, secondRecord);
            if (carried.secondAeLength == kSecondAeLength)
                StoreBoxes(*this, secondAe_, block, second);
            carried.secondAeLength = kSecondAeLength;
        } else {
            carried.secondAeLength = kAbsentRecord;
            const std::array<std::uint8_t, 1> absent{kAbsentRecord};
            // An absent second record is a single byte 1 right after the first record.
            put(block, second, absent);
        }
    } else {
        carried.firstAeLength = kAbsentRecord;
        carried.secondAeLength = kAbsentRecord;
        const std::array<std::uint8_t, 2> absent{kAbsentRecord, kAbsentRecord};
        // With no records there are two absent bytes, placed where the first record would start.
        put(block, first, absent);
    }
    // The added length is 9+21 = 30 for AEParam 3, 9+1 = 10 for 1 and 1+1 = 2 for 0.
    context.parameters.ParameterLength += carried.firstAeLength + carried.secondAeLength;
    return true;
}

} // namespace tindrel
