#pragma once

#include "dialog/DialogTemplate.h"

namespace tindrel {

// The config editor's window (template 167): the config list row, the table editor buttons, the
// window fields with the scaling lists on the left, the table lists and the timing fields on the
// right, each label beside its box.
const DialogTemplate& ConfigDlgLayout();

} // namespace tindrel
