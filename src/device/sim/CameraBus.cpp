#include "device/sim/CameraBus.h"

#include "device/sim/CameraFolder.h"
#include "device/sim/SimError.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace tindrel {
namespace {

constexpr const char* kPluggedFile = "plugged";

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

} // namespace

std::filesystem::path BusDirectoryFrom(const char* simBus, const char* xdgStateHome,
                                       const char* home) {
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

std::optional<std::filesystem::path> PluggedCamera(const std::filesystem::path& bus) {
    std::ifstream in(bus / kPluggedFile);
    std::string line;
    if (!in || !std::getline(in, line) || line.empty())
        return std::nullopt;
    return std::filesystem::path(line);
}

void PlugCamera(const std::filesystem::path& bus, const std::filesystem::path& camera) {
    std::error_code error;
    std::filesystem::create_directories(bus, error);
    if (error)
        throw SimError("cannot create " + bus.string() + ": " + error.message());
    auto line = std::filesystem::absolute(camera).lexically_normal().string() + "\n";
    WriteFileAtomically(bus / kPluggedFile,
                        {reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
}

void UnplugCamera(const std::filesystem::path& bus) {
    std::error_code error;
    std::filesystem::remove(bus / kPluggedFile, error);
    if (error)
        throw SimError("cannot unplug: " + error.message());
}

} // namespace tindrel
