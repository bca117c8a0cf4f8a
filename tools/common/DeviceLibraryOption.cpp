/*
 * Picks the device library from --device-library, else from TINDREL_DEVICE_LIBRARY, and loads it.
 * When neither is set, success holds a null pointer, which stands for the built-in simulated
 * camera.
 */
#include "DeviceLibraryOption.h"

#include <cstdlib>

namespace tindrel {

void AddDeviceLibraryOption(CLI::App& app, std::string& path) {
    app.add_option("--device-library", path,
                   std::string("the camera maker's device-access library (a shared object) to use "
                               "instead of the built-in simulated camera; default: $") +
                       kDeviceLibraryVariable)
        ->type_name("PATH");
}

std::optional<std::filesystem::path> ChosenDeviceLibrary(const std::string& option,
                                                         const char* variable) {
    // A non-empty option wins over the variable; an empty option falls through to the variable.
    if (!option.empty())
        return option;
    if (variable != nullptr && *variable != '\0')
        return variable;
    return std::nullopt;
}

Result<std::unique_ptr<SharedObjectLibrary>> LoadChosenDeviceLibrary(const std::string& option) {
    const auto chosen = ChosenDeviceLibrary(option, std::getenv(kDeviceLibraryVariable));
    if (!chosen)
        return std::unique_ptr<SharedObjectLibrary>();
    return SharedObjectLibrary::load(*chosen);
}

} // namespace tindrel
