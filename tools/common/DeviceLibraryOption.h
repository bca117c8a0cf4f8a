#pragma once

#include "common/Result.h"
#include "device/SharedObjectLibrary.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tindrel {

// The environment variable that names the device library when the option does not.
inline constexpr const char* kDeviceLibraryVariable = "TINDREL_DEVICE_LIBRARY";

// Adds --device-library PATH to a program that talks to a camera.
void AddDeviceLibraryOption(CLI::App& app, std::string& path);

// The shared object the user named: the option, else the variable (nullptr or empty: unset).
// Nothing: the simulated camera built into the program.
std::optional<std::filesystem::path> ChosenDeviceLibrary(const std::string& option,
                                                         const char* variable);

// The library the user named, loaded; nothing when none was named. A library that cannot be used
// is the failure, with the message that names the file and why.
Result<std::unique_ptr<SharedObjectLibrary>> LoadChosenDeviceLibrary(const std::string& option);

} // namespace tindrel
