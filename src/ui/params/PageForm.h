#pragma once

#include "dialog/DialogTemplate.h"

#include <string>
#include <vector>

namespace tindrel {

// The area every page of the editor's sheet has, in dialog units: the sheet minus its tabs.
inline constexpr Rect kPageArea{0, 0, 492, 272};

// Box widths in dialog units for one byte, 16 bits, 32 bits and a 30-character text.
namespace box_width {
inline constexpr int Byte = 18;
inline constexpr int Word = 24;
inline constexpr int DoubleWord = 40;
inline constexpr int Text = 150;
} // namespace box_width

// One line of a form: a label and the boxes beside it, wrapped after perLine boxes (0: as many as
// the column holds).
struct FormRow {
    std::string label;
    ControlId labelId = kStaticId;
    std::vector<ControlId> boxes;
    int boxWidth = box_width::Byte;
    StyleFlags boxStyle = style::None;
    int perLine = 0;
    int textLimit = 0;
};

// Rows framed together; an empty caption leaves them unframed.
struct FormGroup {
    std::string caption;
    ControlId frameId = kStaticId;
    std::vector<FormRow> rows;
    // The labels' width in this group; 0 for the form's.
    int labelWidth = 0;
};

// Lays groups out top to bottom in columns of equal width across the page area: labels in a
// column of their own, boxes left-aligned beside them, 14 units a line. A group that does not
// fit the rest of a column starts the next one; a form that needs more columns than it has is a
// programming error (std::logic_error).
class FormBuilder {
public:
    FormBuilder(int columns, int labelWidth, Rect area = kPageArea);

    void add(const FormGroup& group);
    DialogTemplate page(int id, std::string title) const;

private:
    int linesOf(const FormRow& row, int labelWidth) const;
    int perLine(const FormRow& row, int labelWidth) const;
    int columnWidth() const;

    int columns_;
    int labelWidth_;
    Rect area_;
    int column_ = 0;
    int y_;
    std::vector<ControlTemplate> controls_;
};

} // namespace tindrel
