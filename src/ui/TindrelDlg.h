#pragma once

#include "device/DeviceConnection.h"
#include "dialog/Dialog.h"
#include "dialog/DialogMessageSink.h"
#include "image/BurnImage.h"
#include "params/ParameterState.h"
#include "params/SourcePick.h"
#include "timing/TimingTableDocument.h"
#include "tools/Checksum.h"
#include "tools/ChipErase.h"
#include "tools/FlashFile.h"
#include "tools/FlashModels.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace tindrel {

// The four step flags the burn reads, in the order ERASE, CHECK, PROG, VERIFY.
struct StepFlags {
    int erase = 1;
    int check = 1;
    int prog = 1;
    int verify = 1;
};

// The main window: sources, reservation, target, steps and the service functions. Its handlers
// keep the control states of every backend and storage kind; the operations behind the buttons
// live in the engine.
class CTindrelDlg : public Dialog {
public:
    CTindrelDlg(DialogHost& host, TindrelLib& lib, std::filesystem::path workingDir);

    const StepFlags& stepFlags() const { return steps_; }
    int flashTypeValue() const { return flashTypeValue_; }
    bool separateSourcesMode() const { return separateSourcesMode_; }
    bool aioTargetFlag() const { return aioTargetFlag_; }
    const std::string& chipNumber() const { return chipNumber_; }
    bool forceCpuRate() const { return forceCpuRate_; }
    // The flash found by the last Erase SF or Get SF Type.
    const std::optional<FlashIdentity>& flashIdentity() const { return flashIdentity_; }
    const std::filesystem::path& workingDir() const { return workingDir_; }
    BurnImage* burnImage() { return image_.get(); }
    const ParameterState& parameterState() const { return parameters_; }
    // Exists for the timing-table backends only, from start-up to the end of the program.
    TimingTableDocument* timingDocument() { return timingDocument_.get(); }

protected:
    void onInit() override;

private:
    void bindHandlers();
    void bindServiceHandlers();
    void bindSourceHandlers();
    FilePicker openFilePicker(const char* filter, const char* defaultPattern,
                              std::function<void()> beforeDialog = {});
    void showCurrentMode();
    void showMode(bool separate);
    void showNoMemory();
    ChipEraseOptions chipEraseOptions() const;
    FlashFileChooser flashFileChooser(FileDialogMode mode);
    bool startUpConnection(DeviceConnection& connection);
    void applyCommonStartState();
    void applyCompactStartState(MemoryKind kind);
    void applyStorageStartState(const RomVersion& version);
    void finishStartUp();

    void onSeparateMode();
    void onAllInOneMode();
    void applySeparateCompact(MemoryKind kind);
    void onKeepDescriptor();
    void onBrowse();
    void onFlashTypeChanged();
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

    TindrelLib& lib_;
    DialogMessageSink sink_;
    std::filesystem::path workingDir_;
    std::unique_ptr<BurnImage> image_;
    std::unique_ptr<TimingTableDocument> timingDocument_;
    ParameterState parameters_;
    StepFlags steps_;
    int flashTypeValue_ = 0;
    bool separateSourcesMode_ = false;
    bool aioTargetFlag_ = false;
    std::string chipNumber_;
    bool forceCpuRate_ = false;
    std::optional<FlashIdentity> flashIdentity_;
    ChecksumFile checksum_;
};

} // namespace tindrel
