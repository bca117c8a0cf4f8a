#pragma once

#include "dialog/Dialog.h"
#include "params/ParameterFields.h"
#include "ui/params/PageForm.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

// How a hexadecimal box shows its value: lower case without leading zeros, always four or two
// digits, or right-aligned in four places.
enum class HexFormat { Plain, FourDigits, TwoDigits, RightAligned4 };

// The boxes of one field of a page, as the page's table lists them: the i-th box holds the
// field's i-th value. The field's name is the label beside the boxes.
struct FieldBoxes {
    std::string_view field;
    std::vector<ControlId> boxes;
    HexFormat format = HexFormat::Plain;
    // The label's id when something addresses it; LabelIdOf(first box) otherwise.
    ControlId labelId = kStaticId;
};

// The id given to the label of a row whose table names none.
constexpr ControlId LabelIdOf(ControlId box) {
    return 20000 + box;
}

// One box and the value it holds: width bytes, big-endian, at offset (from the block or record).
struct HexBox {
    ControlId id;
    std::size_t offset;
    std::uint8_t width;
    HexFormat format;
};

// Expands a page's rows against a field table. A row naming no field of the table, or with a box
// count other than the field's value count, is a programming error (std::logic_error).
std::vector<HexBox> ExpandBoxes(const FieldTable& table, std::span<const FieldBoxes> rows);

// The ParameterField of that name in the table; std::logic_error when there is none.
const ParameterField& FindField(const FieldTable& table, std::string_view name);

std::string FormatHex(std::uint32_t value, HexFormat format);

// Big-endian numbers of 1 to 4 bytes at offset. A value that would pass the end of the bytes is
// read as 0 and written not at all.
std::uint32_t ReadNumber(std::span<const std::uint8_t> bytes, std::size_t offset,
                         std::size_t width);
bool WriteNumber(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
                 std::uint32_t value);

// Fills every box from its value in bytes[base...]; stores every box (read with HexCStringToDec
// and cut to its width) into it. Nothing is written outside the bytes.
void LoadBoxes(Dialog& page, std::span<const HexBox> boxes, std::span<const std::uint8_t> bytes,
               std::size_t base = 0);
void StoreBoxes(const Dialog& page, std::span<const HexBox> boxes, std::span<std::uint8_t> bytes,
                std::size_t base = 0);

// A form group of the rows: each row's label is its field's name, its boxes as wide as the
// field's values.
FormGroup GroupOf(const FieldTable& table, std::span<const FieldBoxes> rows,
                  std::string caption = {}, ControlId frameId = kStaticId);

} // namespace tindrel
