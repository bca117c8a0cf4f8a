#pragma once

#include <filesystem>
#include <string>

namespace tindrel {

// Values of ParameterSource; 0 (nothing chosen yet) is treated like the device.
namespace parameter_source {
inline constexpr int Device = 1;
inline constexpr int File = 2;
} // namespace parameter_source

// The state kept beside the parameter block (whose bytes are the burn image's ParameterBlock
// section) for the program's lifetime.
struct ParameterState {
    // Bytes of the compact block's base part: header, strings, S3/S4 info and AE area.
    int ParameterLength = 0;
    // Bytes of EEPROM available: the low five bits of byte 0x14 of a compact block, times 64.
    int EepromCapacity = 0;
    // The block holds parameters read from the device or loaded from a file.
    bool ParametersLoaded = false;
    int ParameterSource = 0;
    // The file's name as the main window shows it (name and extension, no folder).
    std::string ParameterFileName;
    // The folder the file was chosen from; the save writes ParameterFileName there.
    std::filesystem::path ParameterFileFolder;
    // The parameters were taken from an all-in-one image; saving writes the whole image.
    bool AioSourceFlag = false;
};

} // namespace tindrel
