/*
 * Turns a page's rows of box ids into boxes bound to byte ranges of a field table and lays those
 * rows out as form groups. It also moves values between boxes and bytes as big-endian numbers
 * shown in hex. Failed table lookups throw std::logic_error while a page is constructed. Reads or
 * writes that would pass the end of the bytes fail quietly instead.
 */
#include "ui/params/FieldBoxes.h"

#include "common/TextNumber.h"

#include <cstdio>
#include <stdexcept>

namespace tindrel {

const ParameterField& FindField(const FieldTable& table, std::string_view name) {
    // Linear search; if two fields share a name, the first one wins.
    for (const ParameterField& field : table.fields) {
        if (field.name == name)
            return field;
    }
    throw std::logic_error("the " + std::string(table.name) + " have no field " +
                           std::string(name));
}

std::vector<HexBox> ExpandBoxes(const FieldTable& table, std::span<const FieldBoxes> rows) {
    std::vector<HexBox> boxes;
    for (const FieldBoxes& row : rows) {
        const ParameterField& field = FindField(table, row.field);
        if (row.boxes.size() != field.count)
            throw std::logic_error(std::string(row.field) + " has " + std::to_string(field.count) +
                                   " values but " + std::to_string(row.boxes.size()) + " boxes");
        // Value i sits i widths past the field's offset: a 3-value field of width 2 at 0x10 gives
        // boxes at 0x10, 0x12 and 0x14.
        for (std::size_t i = 0; i < row.boxes.size(); ++i)
            boxes.push_back(
                {row.boxes[i], field.offset + i * field.width, field.width, row.format});
    }
    return boxes;
}

std::string FormatHex(std::uint32_t value, HexFormat format) {
    // Sixteen characters hold the eight hex digits of any 32-bit value. The widths are minimums:
    // 0x1a shows as "001a", "1a" in TwoDigits and "  1a" right-aligned, while 0x12345 in
    // FourDigits still shows all five digits.
    char text[16];
    switch (format) {
    case HexFormat::FourDigits:
        std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value));
        break;
    case HexFormat::TwoDigits:
        std::snprintf(text, sizeof text, "%02x", static_cast<unsigned>(value));
        break;
    case HexFormat::RightAligned4:
        std::snprintf(text, sizeof text, "%4x", static_cast<unsigned>(value));
        break;
    case HexFormat::Plain:
        std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
        break;
    }
    return text;
}

std::uint32_t ReadNumber(std::span<const std::uint8_t> bytes, std::size_t offset,
                         std::size_t width) {
    // The offset is tested before the subtraction, so size - offset cannot wrap round.
    if (width == 0 || width > 4 || offset > bytes.size() || bytes.size() - offset < width)
        return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = value << 8 | bytes[offset + i];
    return value;
}

bool WriteNumber(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
                 std::uint32_t value) {
    if (width == 0 || width > 4 || offset > bytes.size() || bytes.size() - offset < width)
        return false;
    for (std::size_t i = 0; i < width; ++i)
        bytes[offset + width - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    return true;
}

void LoadBoxes(Dialog& page, std::span<const HexBox> boxes, std::span<const std::uint8_t> bytes,
               std::size_t base) {
    for (const HexBox& box : boxes)
        page.setText(box.id,
                     FormatHex(ReadNumber(bytes, base + box.offset, box.width), box.format));
}

void StoreBoxes(const Dialog& page, std::span<const HexBox> boxes, std::span<std::uint8_t> bytes,
                std::size_t base) {
    for (const HexBox& box : boxes)
        WriteNumber(bytes, base + box.offset, box.width, HexCStringToDec(page.text(box.id)).value);
}

FormGroup GroupOf(const FieldTable& table, std::span<const FieldBoxes> rows, std::string caption,
                  ControlId frameId) {
    FormGroup group{std::move(caption), frameId, {}};
    for (const FieldBoxes& row : rows) {
        const ParameterField& field = FindField(table, row.field);
        // Fields of 3 and 4 bytes both get the 32-bit box width.
        const int width = field.width == 1   ? box_width::Byte
                          : field.width == 2 ? box_width::Word
                                             : box_width::DoubleWord;
        // A row with no addressed label takes LabelIdOf its first box, so box 1010 gives 21010;
        // HexFieldPage uses the same id to hide the label. A row without boxes keeps kStaticId.
        const ControlId label =
            row.labelId != kStaticId || row.boxes.empty() ? row.labelId : LabelIdOf(row.boxes[0]);
        group.rows.push_back({std::string(field.name), label, row.boxes, width});
    }
    return group;
}

} // namespace tindrel
