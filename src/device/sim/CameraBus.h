#pragma once

#include <filesystem>
#include <optional>

namespace tindrel {

// The USB bus of the simulation is a state folder whose file "plugged" names the camera folder
// that is plugged in.

// $TINDREL_SIM_BUS, else $XDG_STATE_HOME/tindrel, else ~/.local/state/tindrel (empty variables
// count as unset).
std::filesystem::path DefaultBusDirectory();
// The same choice from given values; nullptr stands for an unset variable.
std::filesystem::path BusDirectoryFrom(const char* simBus, const char* xdgStateHome,
                                       const char* home);

std::optional<std::filesystem::path> PluggedCamera(const std::filesystem::path& bus);
// Plugs the folder (stored as an absolute path), replacing whatever was plugged.
void PlugCamera(const std::filesystem::path& bus, const std::filesystem::path& camera);
void UnplugCamera(const std::filesystem::path& bus);

} // namespace tindrel
