/*
 * Builds the main window over a simulated camera, a scripted host, a model and a temporary folder,
 * all owned by the fixture. start replaces the camera and the window, destroying the old window
 * first because it refers to the camera. The host, model and folder last the whole test and carry
 * over from one start to the next. messages and messageTexts take what the host recorded, and
 * state reads the model between runs.
 */
#pragma once

#include "device/sim/SimulatedCamera.h"
#include "dialog/ScriptedHost.h"
#include "support/HostMessages.h"
#include "support/TempFolder.h"
#include "ui/main/TindrelDlg.h"
#include "ui/main/WindowLookup.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tindrel::test {

// The main window on a simulated camera, with a working folder of its own.
class WindowFixture : public ::testing::Test {
protected:
    CTindrelDlg& start(const CameraProfile& profile, CameraImages images) {
        window.reset(); // before the camera it holds
        camera = std::make_unique<SimulatedCamera>(profile, std::move(images));
        window = std::make_unique<CTindrelDlg>(host, model, *camera, folder.path());
        host.createWindow(*window);
        return *window;
    }
    CTindrelDlg& start(const CameraProfile& profile = {}) {
        return start(profile, BlankImages(profile));
    }
    std::vector<RecordedMessage> messages() { return TakeMessages(host); }
    std::vector<std::string> messageTexts() { return TakeMessageTexts(host); }
    const ModelState& state() const { return StateBetweenRuns(model); }

    // Members are destroyed in reverse order, so the window and then the camera go before the
    // model, host and folder they use.
    TempFolder folder;
    ScriptedHost host;
    TindrelModel model;
    std::unique_ptr<SimulatedCamera> camera;
    std::unique_ptr<CTindrelDlg> window;
};

} // namespace tindrel::test
