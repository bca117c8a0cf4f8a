#pragma once

#include "device/sim/CameraBus.h"
#include "device/sim/CameraFolder.h"
#include "device/sim/PluggedCameraLibrary.h"
#include "dialog/ScriptedHost.h"
#include "support/TempFolder.h"
#include "ui/main/TindrelDlg.h"
#include "ui/main/WindowLookup.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tindrel::test {

// The main window on the device-access library of the simulation: virtual cameras are folders
// that are plugged and unplugged between actions, as a technician would.
class PluggedWindowFixture : public ::testing::Test {
protected:
    // Creates a camera folder with blank storage and plugs it.
    std::filesystem::path plug(const std::string& name, const CameraProfile& profile = {}) {
        const auto camera = folder / name;
        std::filesystem::create_directories(camera);
        WriteCameraFolder(camera, {profile, BlankImages(profile)});
        PlugCamera(bus, camera);
        return camera;
    }
    // Plugs a folder the library cannot load as a camera: it fails to start.
    void plugBrokenCamera() {
        std::filesystem::create_directories(folder / "broken");
        PlugCamera(bus, folder / "broken");
    }
    CTindrelDlg& start() {
        window = std::make_unique<CTindrelDlg>(host, model, lib, folder.path());
        host.createWindow(*window);
        return *window;
    }
    const ModelState& state() const { return StateBetweenRuns(model); }
    std::vector<std::string> messageTexts() {
        std::vector<std::string> texts;
        while (auto message = host.takeMessage())
            texts.push_back(message->text);
        return texts;
    }

    TempFolder folder;
    const std::filesystem::path bus = folder / "bus";
    NoWait waiter;
    PluggedCameraLibrary lib{bus, waiter};
    ScriptedHost host;
    TindrelModel model;
    std::unique_ptr<CTindrelDlg> window;
};

} // namespace tindrel::test
