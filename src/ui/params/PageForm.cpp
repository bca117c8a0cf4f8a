/*
 * Places labels, edit boxes and optional group frames in dialog units, column by column, keeping a
 * running top (y_) for the current column. Each add first measures the group, then moves to the
 * next column or throws, and only then appends the group's controls. page copies the controls
 * gathered so far.
 */
#include "ui/params/PageForm.h"

#include <algorithm>
#include <stdexcept>

namespace tindrel {
namespace {

constexpr int kLine = 14;
constexpr int kBoxHeight = 12;
constexpr int kGap = 2;
constexpr int kMargin = 6;
// A frame's caption line and its bottom edge.
constexpr int kFrameTop = 11;
constexpr int kFrameBottom = 4;

} // namespace

FormBuilder::FormBuilder(int columns, int labelWidth, Rect area)
    : columns_(columns), labelWidth_(labelWidth), area_(area), y_(area.y + kMargin) {}

int FormBuilder::columnWidth() const {
    // With the 492-unit page area and 3 columns: (492 - 6) / 3 - 6 = 156.
    return (area_.width - kMargin) / columns_ - kMargin;
}

int FormBuilder::perLine(const FormRow& row, int labelWidth) const {
    // For a 66-unit label in that column, room is 156 - 12 - 66 - 2 = 76, so (76 + 2) / 20 = 3
    // byte boxes fit per line, or a single 40-unit box; the result is never fewer than one.
    const int room = columnWidth() - 2 * kMargin - labelWidth - kGap;
    const int fits = std::max(1, (room + kGap) / (row.boxWidth + kGap));
    return row.perLine > 0 ? std::min(row.perLine, fits) : fits;
}

int FormBuilder::linesOf(const FormRow& row, int labelWidth) const {
    const int count = static_cast<int>(row.boxes.size());
    const int each = perLine(row, labelWidth);
    // Ceiling division; a row with no boxes still takes one line for its label.
    return std::max(1, (count + each - 1) / each);
}

void FormBuilder::add(const FormGroup& group) {
    const bool framed = !group.caption.empty();
    const int labelWidth = group.labelWidth > 0 ? group.labelWidth : labelWidth_;
    int height = framed ? kFrameTop + kFrameBottom : 0;
    for (const FormRow& row : group.rows)
        height += linesOf(row, labelWidth) * kLine;
    // A group moves only when its column already holds something. A group too tall even for an
    // empty column stays put and is caught by the check below.
    if (y_ + height > area_.y + area_.height - kMargin && y_ > area_.y + kMargin) {
        ++column_;
        y_ = area_.y + kMargin;
    }
    if (column_ >= columns_ || y_ + height > area_.y + area_.height)
        throw std::logic_error("the form \"" + group.caption + "\" does not fit its page");
    const int x = area_.x + kMargin + column_ * (columnWidth() + kMargin);
    if (framed)
        controls_.push_back({group.frameId,
                             ControlKind::GroupBox,
                             group.caption,
                             {x, y_, columnWidth(), height - kGap}});
    int y = y_ + (framed ? kFrameTop : 0);
    const int inner = x + (framed ? kMargin : 0);
    for (const FormRow& row : group.rows) {
        controls_.push_back(
            {row.labelId, ControlKind::Label, row.label, {inner, y + 2, labelWidth, 8}});
        const int each = perLine(row, labelWidth);
        for (std::size_t i = 0; i < row.boxes.size(); ++i) {
            const int line = static_cast<int>(i) / each;
            const int place = static_cast<int>(i) % each;
            ControlTemplate box{row.boxes[i],
                                ControlKind::Edit,
                                "",
                                {inner + labelWidth + kGap + place * (row.boxWidth + kGap),
                                 y + line * kLine, row.boxWidth, kBoxHeight},
                                row.boxStyle};
            box.textLimit = row.textLimit;
            controls_.push_back(box);
        }
        y += linesOf(row, labelWidth) * kLine;
    }
    y_ += height + kGap;
}

DialogTemplate FormBuilder::page(int id, std::string title) const {
    return DialogTemplate{id, std::move(title), area_, controls_};
}

} // namespace tindrel
