/*
 * Builds a page of plain hex boxes from a spec and moves their values between the boxes and the
 * context's block at the record offset. The spec is held by reference, so it must outlive the
 * page.
 */
#include "ui/params/HexFieldPage.h"

#include <algorithm>

namespace tindrel {

DialogTemplate HexFieldPageTemplate(const HexFieldPageSpec& spec) {
    FormBuilder form(spec.columns, spec.labelWidth);
    // One group per row keeps a field's boxes together when the form moves to its next column.
    for (const FieldBoxes& row : spec.rows)
        form.add(GroupOf(spec.table, std::span(&row, 1)));
    return form.page(spec.id, spec.caption);
}

HexFieldPage::HexFieldPage(DialogHost& host, const HexFieldPageSpec& spec)
    : ParameterPage(host, HexFieldPageTemplate(spec)), spec_(spec),
      boxes_(ExpandBoxes(spec.table, spec.rows)) {}

void HexFieldPage::applyStartStates(const PageContext& context) {
    if (!IsTimingBackend(context.backend))
        return;
    for (const FieldBoxes& row : spec_.rows) {
        const auto& hidden = spec_.hiddenOnTimingBackends;
        // Only the listed fields are hidden: their boxes and the label that LabelIdOf gives their
        // first box. A hidden row therefore needs at least one box. Load and store still cover
        // these fields.
        if (std::find(hidden.begin(), hidden.end(), row.field) == hidden.end())
            continue;
        for (ControlId box : row.boxes)
            showControl(box, false);
        showControl(LabelIdOf(row.boxes.front()), false);
    }
}

void HexFieldPage::load(PageContext& context) {
    LoadBoxes(*this, boxes_, context.block, recordOffset_);
}

bool HexFieldPage::store(PageContext& context) {
    StoreBoxes(*this, boxes_, context.block, recordOffset_);
    return true;
}

} // namespace tindrel
