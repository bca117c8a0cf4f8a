#pragma once

namespace tindrel::source_text {

// Shown with the error icon.
inline constexpr const char* IncorrectSourceFile = "Incorrect Source File";
inline constexpr const char* IncorrectSourceFileCode = "Incorrect Source File (Code).";

} // namespace tindrel::source_text
