#pragma once

#include "dialog/ScriptedHost.h"
#include "support/HostMessages.h"
#include "timing/SampleDocument.h"
#include "ui/timing/SubEditorIds.h"
#include "ui/timing/TimingEditorWindowSet.h"

#include <string>
#include <vector>

namespace tindrel::test {

// The ASIC settings or XU editor as the window set reaches it, recording what it is asked.
class RecordingSettingsEditor : public SettingsEditor {
public:
    bool hasUnsavedChanges() const override { return unsaved; }
    void clearUnsavedChanges() override { unsaved = false; }
    bool save() override {
        calls.push_back("save");
        return true;
    }
    bool ownCheck() override {
        calls.push_back("ownCheck");
        return checkPasses;
    }
    void showFromDocument() override { calls.push_back("show"); }
    void hide() override { calls.push_back("hide"); }

    bool unsaved = false;
    bool checkPasses = true;
    std::vector<std::string> calls;
};

// The sample document behind the real sub-editor windows on the scripted host.
class WindowSetFixture {
public:
    explicit WindowSetFixture(TimingBackend backend)
        : document(BuildSampleDocument(backend)), windows(host, document, asic, xu),
          config(windows.configEditor()), initial(config.initialTableEditor()),
          frameRate(config.frameRateTableEditor()) {
        windows.createWindows(nullptr);
    }

    std::vector<std::string> messages() { return TakeMessageTexts(host); }

    // The config opened from the tree: a frame rate, a still or a resolution.
    void openFrameRate(std::size_t number, bool highSpeed = true,
                       FormatType type = FormatType::Yuy2) {
        ConfigOpening opening;
        opening.config = number;
        opening.highSpeed = highSpeed;
        opening.type = type;
        windows.openConfig(opening);
    }
    void openResolution(std::size_t number) {
        ConfigOpening opening;
        opening.config = number;
        opening.fromResolution = true;
        opening.frameRateEditable = false;
        windows.openConfig(opening);
    }

    ScriptedHost host;
    TimingTableDocument document;
    RecordingSettingsEditor asic;
    RecordingSettingsEditor xu;
    TimingEditorWindowSet windows;
    CConfigDlg& config;
    CInitTableDlg& initial;
    CFRTableDlg& frameRate;
};

} // namespace tindrel::test
