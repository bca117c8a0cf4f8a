#pragma once

#include "dialog/DialogTemplate.h"

namespace tindrel {

// The initial table editor's window (template 172); with the IQ pane beside the initial table for
// backend 2, without it (and as much narrower) for the others.
DialogTemplate InitTableDlgLayout(bool iqPane);
// The frame rate table editor's window (template 174).
DialogTemplate FRTableDlgLayout();

} // namespace tindrel
