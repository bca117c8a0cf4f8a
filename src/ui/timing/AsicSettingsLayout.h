#pragma once

#include "dialog/DialogTemplate.h"

#include <span>

namespace tindrel {

// Template 171: the named ASIC settings in a grid of labelled boxes, the sensor power control,
// the power down sequence and the common head and tail texts, and "Save".
const DialogTemplate& AsicSettingsLayout();

// A named setting's box with the label beside it.
struct LabelledBox {
    ControlId label;
    ControlId box;
};
// Every named setting's box, in the grid's order.
std::span<const LabelledBox> AsicSettingBoxes();

} // namespace tindrel
