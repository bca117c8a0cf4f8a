// GO: the main window takes its choices for the run, refuses a run without a task or target,
// and hands the model to the burn worker on a thread of its own. From then until the worker has
// released the model, every window of the program is held: none takes input, and the main
// window's close is refused with a word. The window thread lets them go in one place, after the
// release, whichever way the run ended.
#include "run/BurnWorker.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/ProfileString.h"
#include "ui/main/StepBoxes.h"
#include "ui/main/TindrelDlg.h"
#include "ui/main/WindowBurnObserver.h"
#include "ui/main/WindowMessages.h"

#include <memory>
#include <optional>

namespace tindrel {
namespace {

namespace m = main_id;

} // namespace

void CTindrelDlg::bindBurnHandlers() {
    onModelCommand(m::Go, [this](ModelState& state) { startBurn(state); });
}

BurnOptions CTindrelDlg::burnOptions(const ModelState& state) const {
    BurnOptions options;
    options.steps = state.choices.steps;
    options.burnToDevice = isChecked(m::BurnToDevice);
    if (isChecked(m::RomFile))
        options.romCodeFile = std::filesystem::path(text(m::RomPath));
    options.sensorFromFile = isChecked(m::SensorFile);
    options.forceCpuRate = state.choices.forceCpuRate;
    options.flashTypeValue = state.choices.flashTypeValue;
    options.autoReset = isChecked(m::AutoReset);
    options.boxes = {.serialNumber = isChecked(m::KeepSerial),
                     .manufacturer = isChecked(m::KeepManufacturer),
                     .defectPositions = isChecked(m::KeepDefects),
                     .customSpace = isChecked(m::KeepCustom),
                     .keepDescriptor = isChecked(m::KeepDescriptor),
                     .descriptorFile = isChecked(m::DescriptorFile)};
    options.targets = {.saveAll = isChecked(m::SaveAll),
                       .saveDescriptor = isChecked(m::SaveDescriptor),
                       .saveParameters = isChecked(m::SaveParameters),
                       .saveSensor = isChecked(m::SaveSensor),
                       .saveDefects = isChecked(m::SaveDefects),
                       .targetPath = text(m::TargetPath),
                       .aioTargetFlag = state.choices.aioTargetFlag,
                       .deviceSources = (isChecked(m::RomFlash) && isChecked(m::ParamFlash) &&
                                         isChecked(m::SensorFlash)) ||
                                        isChecked(m::AioFlash)};
    options.workingFolder = workingDir_;
    options.records = RecordsSettings(workingDir_);
    options.records.deviceLibrary = deviceLibrary_;
    return options;
}

void CTindrelDlg::showStepFlags(const ModelState& state) {
    // The window's step flags win over what the boxes show.
    for (const auto& step : kStepBoxes)
        check(step.box, state.choices.steps.*step.flag != 0);
}

void CTindrelDlg::startBurn(ModelState& state) {
    showStepFlags(state);
    BurnOptions options = burnOptions(state);
    if (const auto refusal = RefuseBurn(options)) {
        sink_.message(*refusal);
        return;
    }
    options.loopCount = 1;
    runBurnWorker(state, options);
}

void CTindrelDlg::runBurnWorker(ModelState& state, const BurnOptions& options) {
    state.image->LoopCount = options.loopCount;
    auto run = model_.beginRun();
    if (!run)
        return;
    // The run's hold on the model moves to the worker, which releases it as soon as the run ends.
    auto access = std::make_shared<std::optional<TindrelModel::RunAccess>>(std::move(run));
    holdWindowsForRun();
    try {
        host().startThread([this, access, options] {
            // On every way out of the thread: the model first, then the windows.
            struct Release {
                CTindrelDlg& window;
                std::optional<TindrelModel::RunAccess>& access;
                ~Release() {
                    access.reset();
                    window.host().postToWindowThread([&w = window] { w.releaseWindowsAfterRun(); });
                }
            } release{*this, *access};
            WindowBurnObserver observer(*this);
            observer.outcome(BurnWorker({lib_, (*access)->state(), options, observer}));
        });
    } catch (...) {
        access->reset();
        releaseWindowsAfterRun();
        throw;
    }
}

std::vector<Dialog*> CTindrelDlg::programWindows() {
    std::vector<Dialog*> windows{this, parameterEditor_.get(), timingEditor_.get(),
                                 asicEditor_.get(), xuEditor_.get()};
    if (timingWindows_) {
        CConfigDlg& config = timingWindows_->configEditor();
        windows.insert(windows.end(),
                       {&config, &config.initialTableEditor(), &config.frameRateTableEditor()});
    }
    std::erase(windows, nullptr);
    return windows;
}

void CTindrelDlg::holdWindowsForRun() {
    for (Dialog* window : programWindows()) {
        heldWindows_.emplace_back(window, window->windowEnabled());
        window->enableWindow(false);
    }
}

void CTindrelDlg::releaseWindowsAfterRun() {
    // The timing table editor shows the document as the run left it (cleared after its last pass).
    if (timingEditor_)
        timingEditor_->refreshTree();
    for (const auto& [window, enabled] : std::exchange(heldWindows_, {}))
        window->enableWindow(enabled);
    for (ControlId id : {m::Go, m::LoopTest, m::EzGo})
        enable(id, true);
}

void CTindrelDlg::closeRefused() {
    if (model_.runInProgress())
        sink_.message(MessageOf(WindowMessage::BurnRunning));
}

} // namespace tindrel
