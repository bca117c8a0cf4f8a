#pragma once

#include "common/Version.h"
#include "dialog/DialogTemplate.h"

#include <array>
#include <string>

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
// The version label after start-up: the release text, and the device library's file name when
// the program runs on a loaded one (empty: the built-in simulated camera).
std::string VersionLabelText(const std::string& deviceLibrary);

} // namespace tindrel
