#pragma once

#include "timing/SubEditors.h"
#include "timing/TimingTableDocument.h"

#include <cstddef>
#include <string>

namespace tindrel {

// What the tree editor hands the config editor when it opens a config, with the fields that
// stay read-only for it.
struct ConfigOpening {
    std::size_t config = 0;
    bool highSpeed = true;
    FormatType type = FormatType::Yuy2;
    bool still = false;
    bool fromResolution = false;
    // Output and input window fields, initial table list, scaling lists, the window Auto Count
    // and "Edit Sensor Initial Table"; when off, Save reads "Close" instead of "Save Config".
    bool windowEditable = true;
    // Frame rate table list, "Disuse", PCK, PCK per line, payload and frame sizes and their
    // Auto Count (off for a still or a resolution).
    bool frameRateEditable = true;
    // PCK to frame size of an inherited frame rate.
    bool timingEditable = true;
    // Frame rate table list, "Disuse" and "Edit Frame Rate Table" of an inherited High Speed
    // frame rate.
    bool frameRateTableEditable = true;
};

// The sub-editor windows of the timing table editor (config editor with its initial table and
// frame rate table editors, ASIC settings editor, XU editor), as the tree editor reaches them:
// their unsaved-changes marks, save questions and saves (TimingSubEditors), showing and hiding.
class TimingEditorWindows : public TimingSubEditors {
public:
    // Loads the config, titles the editor "Config %d" and shows it.
    virtual void openConfig(const ConfigOpening& opening) = 0;
    // The config editor in browsing mode, its config list visible.
    virtual void browseConfigs() = 0;
    // Re-initializes the editor's controls from the document and shows it (ASIC settings, XU).
    virtual void show(SubEditorKind editor) = 0;
    virtual void hide(SubEditorKind editor) = 0;
    // Empties the config list and the initial and frame rate table lists (a new document).
    virtual void clearLists() = 0;
    // The label of the tree item whose config is open, for the save question.
    virtual void setConfigCaption(std::string caption) = 0;
};

// The sub-editors without windows, for the tree editor's tests and benchmarks: nothing opens,
// nothing is unsaved, and the compile's table removal works on the document.
class DocumentEditorWindows : public TimingEditorWindows {
public:
    explicit DocumentEditorWindows(TimingTableDocument& document) : tables_(document) {}

    bool hasUnsavedChanges(SubEditorKind) const override { return false; }
    void clearUnsavedChanges(SubEditorKind) override {}
    bool save(SubEditorKind) override { return true; }
    std::size_t currentNumber(SubEditorKind) const override { return 1; }
    std::string configCaption() const override { return caption_; }
    void deleteTable(TableKind kind, std::size_t number) override {
        tables_.deleteTable(kind, number);
    }
    bool ownCheck(SubEditorKind) override { return true; }
    void openConfig(const ConfigOpening&) override {}
    void browseConfigs() override {}
    void show(SubEditorKind) override {}
    void hide(SubEditorKind) override {}
    void clearLists() override {}
    void setConfigCaption(std::string caption) override { caption_ = std::move(caption); }

private:
    DocumentSubEditors tables_;
    std::string caption_;
};

} // namespace tindrel
