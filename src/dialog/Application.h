#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace tindrel {

class Dialog;
class DialogHost;
class TindrelLib;

// A running program as its drivers see it: the Qt front end shows the main window modally, the
// script driver addresses it and the windows it creates through the host.
class Application {
public:
    virtual ~Application() = default;
    virtual Dialog& mainWindow() = 0;
    // The parameter block the program holds, for drivers that check what an editor stored;
    // empty for a program without one or while a burn run holds it.
    virtual std::vector<std::uint8_t> parameterBlock() const { return {}; }
};

// Builds the application on a host and a device library; workingDir is the directory the
// program records at start-up.
using ApplicationFactory = std::function<std::unique_ptr<Application>(
    DialogHost& host, TindrelLib& library, const std::filesystem::path& workingDir)>;

} // namespace tindrel
