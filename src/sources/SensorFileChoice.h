#pragma once

#include <filesystem>
#include <string>

namespace tindrel {

// The sensor table file chosen with the sensor "File:" radio; the burn loads it at every start.
struct SensorFileChoice {
    std::filesystem::path SensorFilePath;
    // The extension without its dot, lower-cased: "txt" marks a text, anything else a binary.
    std::string SensorFileExt;
    // The name with its extension, without its folder, as the window shows it.
    std::string SensorFileName;
};

} // namespace tindrel
