#pragma once

#include "common/Version.h"
#include "dialog/DialogTemplate.h"

#include <array>

namespace tindrel {

// The main window's controls with their captions, start states and places.
const DialogTemplate& MainWindowLayout();
// The About box.
const DialogTemplate& AboutLayout();

// The connector bars drawn to the four save check boxes; hidden together with them.
inline constexpr std::array<ControlId, 7> kSaveConnectorBars{1122, 1123, 1124, 1125,
                                                             6000, 6001, 6005};

inline constexpr const char* kVersionText = "UVC_Tindrel_v" TINDREL_VERSION;
inline constexpr const char* kReleaseVersionText = "UVC_Tindrel_v" TINDREL_VERSION "(Release)";

} // namespace tindrel
