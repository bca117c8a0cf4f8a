#pragma once

#include "dialog/Application.h"
#include "ui/TindrelDlg.h"

namespace tindrel {

// The application object: owns the main window, shows it modally and ends when it closes.
class CTindrelApp : public Application {
public:
    CTindrelApp(DialogHost& host, TindrelLib& lib, const std::filesystem::path& workingDir);

    Dialog& mainWindow() override { return window_; }
    std::vector<std::uint8_t> parameterBlock() const override;
    TindrelModel& model() { return model_; }
    // Shows the main window until it closes; returns its end code.
    int run();

private:
    DialogHost& host_;
    TindrelModel model_;
    CTindrelDlg window_;
};

// The factory the front ends and the script driver start the program with.
std::unique_ptr<Application> MakeTindrelApp(DialogHost& host, TindrelLib& lib,
                                            const std::filesystem::path& workingDir);

} // namespace tindrel
