#pragma once

namespace tindrel {

// The filters and first names of the main window's file dialogs.
inline constexpr const char* kRomCodeFileDefaultExtension = "*.bin";
inline constexpr const char* kRomCodeFileFilter = "Binary Data (*.bin)|*.bin|All File (*.*)|*.*|";

inline constexpr const char* kParameterFileDefaultExtension = "*.dat";
inline constexpr const char* kParameterFileFilter = "Binary Data (*.dat)|*.dat|All File (*.*)|*.*|";

inline constexpr const char* kAllInOneDefaultExtension = "*.SRC";
inline constexpr const char* kAllInOneFilter =
    "Source File(*.SRC)|*.SRC|Source File(*.BIN)|*.BIN|Source File(*.HEX)|*.HEX|All File "
    "(*.*)|*.*|";

inline constexpr const char* kSensorFileDefaultExtension = "*.txt";
inline constexpr const char* kSensorFileFilter = "Text File (*.txt) | *.txt|All Files (*.*) | *.*|";

inline constexpr const char* kDescriptorFileDefaultExtension = "*.sdat";
inline constexpr const char* kDescriptorFileFilter =
    "Binary Data (*.sdat) | *.txt|Binary Data (*.bin)| *.bin|All Files (*.*) | *.*|";

// Flash Dump (a save dialog) and Flash Verify (an open dialog).
inline constexpr const char* kFlashFileInitialName = "*.bin";
inline constexpr const char* kFlashFileFilter =
    "Binary File (*.bin) | *.txt|All Files (*.*) | *.*|";

} // namespace tindrel
