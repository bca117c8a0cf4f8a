#pragma once

#include <string>
#include <string_view>

namespace tindrel::parameter_text {

inline constexpr const char* RequestFailed = "Request to Driver Failed!";
inline constexpr const char* DeviceParameterInvalid =
    "Parameter is invalid! Please burn parameter file!";
inline constexpr const char* FileInvalid = "Parameter file is invalid!";
inline constexpr const char* InvalidFile = "Invalid Parameter File!";
inline constexpr const char* LargerThanEeprom = "Parameters size is greater than EEPROM size!";
inline constexpr const char* SavedToFile = "Save to file OK!";
inline constexpr const char* EepromImageTooLarge =
    "Parameters and Sensortable size is bigger than EEPROM size! Please check again!";
inline constexpr const char* FlashImageTooLarge =
    "Parameters and Sensortable size are greater than 0x1000! Please check again!";

// "Can't open file %s" with the file's name without folder and extension.
inline std::string CantOpenFile(std::string_view stem) {
    return "Can't open file " + std::string(stem);
}

} // namespace tindrel::parameter_text
