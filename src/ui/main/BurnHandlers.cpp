// GO: the main window takes its choices for the run, refuses a run without a task or target,
// and hands the model to the burn worker on a thread of its own.
#include "run/BurnWorker.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/StepBoxes.h"
#include "ui/main/TindrelDlg.h"
#include "ui/main/WindowBurnObserver.h"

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
    host().startThread([this, access, options] {
        WindowBurnObserver observer(*this);
        observer.outcome(BurnWorker({lib_, (*access)->state(), options, observer}));
        access->reset();
    });
}

} // namespace tindrel
