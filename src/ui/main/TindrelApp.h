#pragma once

#include "dialog/Application.h"
#include "ui/main/TindrelDlg.h"

namespace tindrel {

// How the program starts.
struct StartOptions {
    // The timing table editor shown over the main window (its button stays hidden).
    bool timingEditor = false;
    // The file name of the device library loaded for the run; empty: the built-in simulated
    // camera. The version label names it.
    std::string deviceLibrary{};
};

// The application object: owns the main window, shows it modally and ends when it closes. What a
// run uses (the window, the model, the library) is never destroyed under it: the window refuses
// to close while a run lasts, and the application finishes every thread it started before its
// window and model go.
class CTindrelApp : public Application {
public:
    CTindrelApp(DialogHost& host, TindrelLib& lib, const std::filesystem::path& workingDir,
                StartOptions options = {});
    ~CTindrelApp() override;
    CTindrelApp(const CTindrelApp&) = delete;
    CTindrelApp& operator=(const CTindrelApp&) = delete;

    Dialog& mainWindow() override { return window_; }
    std::vector<std::uint8_t> parameterBlock() const override;
    TindrelModel& model() { return model_; }
    // Shows the main window until it closes; returns its end code.
    int run();

private:
    DialogHost& host_;
    StartOptions options_;
    TindrelModel model_;
    CTindrelDlg window_;
};

// The factory the front ends and the script driver start the program with.
std::unique_ptr<Application> MakeTindrelApp(DialogHost& host, TindrelLib& lib,
                                            const std::filesystem::path& workingDir);

} // namespace tindrel
