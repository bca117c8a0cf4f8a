#pragma once

#include "device/DeviceConnection.h"
#include "dialog/Dialog.h"
#include "dialog/DialogMessageSink.h"
#include "model/TindrelModel.h"
#include "params/SourcePick.h"
#include "run/BurnOptions.h"
#include "sources/DescriptorFile.h"
#include "sources/SensorTableFile.h"
#include "tools/Checksum.h"
#include "tools/ChipErase.h"
#include "tools/FlashFile.h"
#include "tools/FlashModels.h"
#include "ui/params/SetParamDialog.h"
#include "ui/timing/ASICDlg.h"
#include "ui/timing/TimingEditorWindowSet.h"
#include "ui/timing/TimingTableDlg.h"
#include "ui/timing/XUDlg.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tindrel {

// The main window: sources, reservation, target, steps and the service functions. Its handlers
// keep the control states of every backend and storage kind; the operations behind the buttons
// live in the engine. The handlers that change the model do nothing while a run holds it.
class CTindrelDlg : public Dialog {
public:
    // deviceLibrary: the file name of a loaded device library, shown in the version label; empty
    // for the built-in simulated camera.
    CTindrelDlg(DialogHost& host, TindrelModel& model, TindrelLib& lib,
                std::filesystem::path workingDir, const std::string& deviceLibrary = {});

protected:
    void onInit() override;
    void closeRefused() override;

private:
    // Binds a handler that changes the model; while a run holds the model the command is ignored.
    void onModelCommand(ControlId id, std::function<void(ModelState&)> handler);
    void bindHandlers();
    void bindServiceHandlers();
    void bindSourceHandlers();
    void bindSensorSourceHandlers();
    void bindBurnHandlers();
    BurnOptions burnOptions(const ModelState& state) const;
    void startBurn(ModelState& state);
    void showStepFlags(const ModelState& state);
    void runBurnWorker(ModelState& state, const BurnOptions& options);
    // Every window of the program, this one first.
    std::vector<Dialog*> programWindows();
    // From GO until the run has released the model, no window of the program takes input.
    void holdWindowsForRun();
    void releaseWindowsAfterRun();
    void bindLoopTestHandlers();
    void startLoopTest(ModelState& state);
    void bindEzGoHandlers();
    void startEzGo(ModelState& state);
    void showSensorPick(const SensorPick& pick);
    void showDescriptorPick(const DescriptorPick& pick);
    void bindParameterEditorHandlers();
    void openParameterEditor(ModelState& state, ControlId flashRadio);
    FilePicker openFilePicker(const char* filter, const char* defaultPattern,
                              std::function<void()> beforeDialog = {});
    void showCurrentMode(const ModelState& state);
    void showMode(bool separate);
    void showNoMemory();
    ChipEraseOptions chipEraseOptions() const;
    FlashFileChooser flashFileChooser(FileDialogMode mode);
    bool startUpConnection(DeviceConnection& connection, ModelState& state);
    void applyCommonStartState();
    void applyCompactStartState(MemoryKind kind);
    void applyStorageStartState(const RomVersion& version, ModelState& state);
    void finishStartUp();
    void createTimingEditor(TimingTableDocument& document);

    void onSeparateMode(ModelState& state);
    void onAllInOneMode(ModelState& state);
    void applySeparateCompact(MemoryKind kind);
    void onKeepDescriptor(ModelState& state);
    void onBrowse(ModelState& state);
    void onFlashTypeChanged(ModelState& state);
    void showAbout();

    // Control groups the rules switch together.
    void disableAndClearSeparateSources();
    void enableAllInOne();
    void disableAndClearAllInOne();
    void resetRomSource(bool enabled);
    void resetDescriptorSource(bool enabled);
    void resetParameterAndSensorSources();
    void setReservation(bool descriptor, bool defects, bool manufacturer, bool custom, bool serial);
    void setEepromCaptions();
    void hideDeviceOnlyTools();
    void showCheckSumHideRomDump();
    void setEnabled(std::initializer_list<ControlId> ids, bool enabled);
    void setChecked(std::initializer_list<ControlId> ids, bool checked);
    void clearTexts(std::initializer_list<ControlId> ids);
    void showControls(std::initializer_list<ControlId> ids, bool shown);

    TindrelModel& model_;
    TindrelLib& lib_;
    DialogMessageSink sink_;
    std::filesystem::path workingDir_;
    const std::string deviceLibrary_;
    std::string versionLabel_;
    ChecksumFile checksum_;
    std::unique_ptr<SetParamDialog> parameterEditor_;
    // The ASIC settings and XU editors, then the editor's sub-editor windows that reach them,
    // then the editor, which reaches the windows until it goes.
    std::unique_ptr<CASICDlg> asicEditor_;
    std::unique_ptr<CXUDlg> xuEditor_;
    std::unique_ptr<TimingEditorWindowSet> timingWindows_;
    std::unique_ptr<CTimingTableDlg> timingEditor_;
    // The windows a run holds, each with whether it took input before (window thread).
    std::vector<std::pair<Dialog*, bool>> heldWindows_;
};

} // namespace tindrel
