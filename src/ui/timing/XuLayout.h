#pragma once

#include "dialog/DialogTemplate.h"

namespace tindrel {

// Template 182: ten rows of an enable box, a GUID edit and ten control boxes under the headings
// "EN", "GUID" and "Control" 1 to 10, and "Save". Rows 3 to 10 are hidden; the first
// initialisation takes their place away (kXuHiddenRowsHeight).
const DialogTemplate& XuLayout();

// The height of rows 3 to 10 in dialog units.
inline constexpr int kXuHiddenRowsHeight = 200;

} // namespace tindrel
