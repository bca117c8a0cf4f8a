/*
 * Maps the simulated USB bus onto a state folder in which each port is a small text file whose one
 * line is the absolute path of the camera folder plugged there. Environment lookups choose the bus
 * folder and the port, and portFile turns a port number into its file name, refusing numbers
 * outside 0..kMaxBusPort. Plugging, unplugging, reading and listing all go through that one file
 * per port, and plugging replaces it through a temporary file and a rename.
 */
#include "device/sim/CameraBus.h"

#include "device/sim/CameraFolder.h"
#include "device/sim/SimError.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace tindrel {
namespace {

constexpr const char* kPluggedFile = "plugged";

// A null pointer and an empty string both count as unset, which is how empty environment variables
// are ignored.
bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

bool isPort(int port) {
    return port >= 0 && port <= kMaxBusPort;
}

// Port 0 maps to "plugged" and port 3 to "plugged-3"; a port outside 0..kMaxBusPort throws before
// any file is touched.
std::filesystem::path portFile(const std::filesystem::path& bus, int port) {
    if (!isPort(port))
        throw SimError("there is no port " + std::to_string(port) + " on the bus (0 to " +
                       std::to_string(kMaxBusPort) + ")");
    return bus / (port == 0 ? std::string(kPluggedFile)
                            : std::string(kPluggedFile) + "-" + std::to_string(port));
}

} // namespace

std::filesystem::path BusDirectoryFrom(const char* simBus, const char* xdgStateHome,
                                       const char* home) {
    // Each fallback is taken only when the earlier value is null or empty; with all three unset
    // the bus is ./.local/state/tindrel, relative to the working directory.
    if (isSet(simBus))
        return simBus;
    if (isSet(xdgStateHome))
        return std::filesystem::path(xdgStateHome) / "tindrel";
    return std::filesystem::path(isSet(home) ? home : ".") / ".local" / "state" / "tindrel";
}

std::filesystem::path DefaultBusDirectory() {
    return BusDirectoryFrom(std::getenv("TINDREL_SIM_BUS"), std::getenv("XDG_STATE_HOME"),
                            std::getenv("HOME"));
}

// Unset or empty gives port 0. "7" gives 7, while "7x", "-1", "+7", " 7" or "65" give nothing,
// because the whole text must parse and the result must lie in 0..kMaxBusPort.
std::optional<int> BusPortFrom(const char* variable) {
    if (!isSet(variable))
        return 0;
    const std::string_view text(variable);
    int port = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || !isPort(port))
        return std::nullopt;
    return port;
}

int DefaultBusPort() {
    const char* variable = std::getenv(kBusPortVariable);
    const auto port = BusPortFrom(variable);
    // Reached only when BusPortFrom failed, which needs a set, non-empty variable, so variable is
    // not null here.
    if (!port)
        throw SimError(std::string(kBusPortVariable) + "=" + variable + " is no port of the bus");
    return *port;
}

std::optional<std::filesystem::path> PluggedCamera(const std::filesystem::path& bus, int port) {
    // A missing port file, an unreadable one or an empty first line all mean nothing is plugged;
    // only the first line counts.
    std::ifstream in(portFile(bus, port));
    std::string line;
    if (!in || !std::getline(in, line) || line.empty())
        return std::nullopt;
    return std::filesystem::path(line);
}

void PlugCamera(const std::filesystem::path& bus, const std::filesystem::path& camera, int port) {
    const auto file = portFile(bus, port);
    std::error_code error;
    // The bus folder is created on the first plug, so a fresh state directory needs no setup.
    std::filesystem::create_directories(bus, error);
    if (error)
        throw SimError("cannot create " + bus.string() + ": " + error.message());
    // The path is made absolute and normalised so that a process with another working directory
    // finds the same folder; getline drops the trailing newline on reading.
    auto line = std::filesystem::absolute(camera).lexically_normal().string() + "\n";
    WriteFileAtomically(file, {reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
}

void UnplugCamera(const std::filesystem::path& bus, int port) {
    const auto file = portFile(bus, port);
    std::error_code error;
    // With an error_code, removing a file that does not exist reports no error, so unplugging an
    // empty port succeeds.
    std::filesystem::remove(file, error);
    if (error)
        throw SimError("cannot unplug: " + error.message());
}

std::vector<std::pair<int, std::filesystem::path>> PluggedPorts(const std::filesystem::path& bus) {
    std::vector<std::pair<int, std::filesystem::path>> ports;
    // Ports are tried in ascending order, which puts port 0 first; every port here is in range, so
    // portFile cannot throw inside this loop.
    for (int port = 0; port <= kMaxBusPort; ++port) {
        if (auto camera = PluggedCamera(bus, port))
            ports.emplace_back(port, std::move(*camera));
    }
    return ports;
}

} // namespace tindrel
