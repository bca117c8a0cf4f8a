#pragma once

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace tindrel {

// The USB bus of the simulation is a state folder. Port 0, the bus's one unnumbered port, is its
// file "plugged"; a numbered port N (1 to kMaxBusPort) is its file "plugged-N". Each names the
// camera folder plugged into that port, so that a station of cameras burns each in a process of
// its own, every process on its own port.
inline constexpr int kMaxBusPort = 64;

// $TINDREL_SIM_BUS, else $XDG_STATE_HOME/tindrel, else ~/.local/state/tindrel (empty variables
// count as unset).
std::filesystem::path DefaultBusDirectory();
// The same choice from given values; nullptr stands for an unset variable.
std::filesystem::path BusDirectoryFrom(const char* simBus, const char* xdgStateHome,
                                       const char* home);

// The variable that names the port a program's library opens; unset or empty: port 0.
inline constexpr const char* kBusPortVariable = "TINDREL_SIM_PORT";
// The port of $TINDREL_SIM_PORT; nothing when it is not a port number.
std::optional<int> BusPortFrom(const char* variable);
// The port of $TINDREL_SIM_PORT; a value that is no port throws SimError, so that a process of a
// station never opens another port's camera.
int DefaultBusPort();

std::optional<std::filesystem::path> PluggedCamera(const std::filesystem::path& bus, int port = 0);
// Plugs the folder (stored as an absolute path) into the port, replacing whatever was plugged
// there.
void PlugCamera(const std::filesystem::path& bus, const std::filesystem::path& camera,
                int port = 0);
void UnplugCamera(const std::filesystem::path& bus, int port = 0);
// Every port with a camera plugged, port 0 first, then by number.
std::vector<std::pair<int, std::filesystem::path>> PluggedPorts(const std::filesystem::path& bus);

} // namespace tindrel
