#pragma once

#include "dialog/DialogTemplate.h"

namespace tindrel {

// The timing table editor's window (template 165, "Timing Table").
const DialogTemplate& TimingTableLayout();

} // namespace tindrel
