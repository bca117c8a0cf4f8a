#pragma once

namespace tindrel {

// The program's release number, shown in the main window and answered by every --version.
#define TINDREL_VERSION "1.3.4.0.1"
inline constexpr const char* kTindrelVersion = TINDREL_VERSION;

} // namespace tindrel
