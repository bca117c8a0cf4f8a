#include "ui/main/TindrelDlg.h"

#include "common/Windows1252.h"
#include "device/DeviceMessages.h"
#include "model/CameraStart.h"
#include "ui/main/InfPatcher.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/StepBoxes.h"
#include "ui/main/WindowMessages.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tindrel {
namespace {

namespace m = main_id;

constexpr const char* kEepromCaption = "EEPROM";
constexpr const char* kBurnIntoEeprom = "Burn all sources into the EEPROM";
constexpr const char* kBrowseFilter = "Source File (*.SRC) |*.SRC|All File (*.*)|*.*|";

// Flash Type list entries and the flash type value each gives.
struct FlashTypeEntry {
    const char* caption;
    int value;
};
constexpr FlashTypeEntry kFlashTypes[] = {{"Auto", 0}, {"SST", 3}, {"PMC", 8}};

bool endsWithAio(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return tail == "_AIO";
}

} // namespace

CTindrelDlg::CTindrelDlg(DialogHost& host, TindrelModel& model, TindrelLib& lib,
                         std::filesystem::path workingDir, const std::string& deviceLibrary)
    : Dialog(host, MainWindowLayout()), model_(model), lib_(lib), sink_(host, this),
      workingDir_(std::move(workingDir)), deviceLibrary_(deviceLibrary),
      versionLabel_(VersionLabelText(deviceLibrary)) {
    bindHandlers();
}

void CTindrelDlg::onModelCommand(ControlId id, std::function<void(ModelState&)> handler) {
    onCommand(id, [this, handler = std::move(handler)] {
        if (ModelState* state = model_.edit())
            handler(*state);
    });
}

void CTindrelDlg::bindHandlers() {
    onCommand(kIdOk, [] {});
    onModelCommand(m::SeparateMode, [this](ModelState& state) { onSeparateMode(state); });
    onModelCommand(m::AllInOneMode, [this](ModelState& state) { onAllInOneMode(state); });
    onModelCommand(m::KeepDescriptor, [this](ModelState& state) { onKeepDescriptor(state); });
    for (const auto& step : kStepBoxes) {
        onModelCommand(step.box, [this, step](ModelState& state) {
            state.choices.steps.*step.flag = isChecked(step.box) ? 1 : 0;
        });
    }
    onEvent(EventKind::SelectionChanged, m::FlashType, [this](const Event&) {
        if (ModelState* state = model_.edit())
            onFlashTypeChanged(*state);
    });
    onModelCommand(m::Browse, [this](ModelState& state) { onBrowse(state); });
    onCommand(m::ModifyInf, [this] {
        const auto modified = ModifyInfSetting(workingDir_, text(m::Vid), text(m::Pid));
        sink_.message(modified ? MessageOf(WindowMessage::InfModified) : modified.message());
    });
    bindSourceHandlers();
    bindSensorSourceHandlers();
    bindServiceHandlers();
    bindParameterEditorHandlers();
    // The layout keeps this button hidden; the command still opens the editor.
    onCommand(m::TimingTableEdit, [this] {
        if (timingEditor_)
            timingEditor_->show(true);
    });
    bindBurnHandlers();
    bindLoopTestHandlers();
    bindEzGoHandlers();
    for (ControlId low = 0; low < 0x10; ++low)
        onCommand(m::SysCommandAbout + low, [this] { showAbout(); });
}

void CTindrelDlg::onInit() {
    ModelState* state = model_.edit();
    if (!state)
        throw std::logic_error("the main window started while a burn run holds the model");
    state->image = BurnImage::Create(sink_);
    if (!state->image) {
        // Nothing can work without the image; the message has been shown.
        endDialog(kIdCancel);
        return;
    }
    setChecked({m::StepErase, m::StepCheck, m::StepProg, m::StepVerify, m::RomFlash, m::ParamFlash,
                m::SensorFlash, m::BurnToDevice, m::AutoReset},
               true);
    setChecked({m::WriteProtect, m::ForceCpuRate}, false);
    setText(m::WriteProtectValue, "ff");
    setText(m::LoopCount, "1");
    setText(m::TargetPath, (workingDir_ / "target" / "SOURCE").string());

    DeviceConnection connection(lib_, sink_, InitFailureText::Capitalised);
    if (!startUpConnection(connection, *state))
        return;
    const BackendClass backend = connection.backend();
    if (IsCompactBackend(backend)) {
        if (!connection.probeMemory())
            return;
        applyCommonStartState();
        applyCompactStartState(connection.memoryKind());
    } else {
        applyCommonStartState();
        applyStorageStartState(connection.romVersion(), *state);
    }
    showCheckSumHideRomDump();
    connection.close();
    finishStartUp();
    if (state->timingDocument)
        createTimingEditor(*state->timingDocument);
}

void CTindrelDlg::createTimingEditor(TimingTableDocument& document) {
    // The sub-editors start hidden, owned by the timing table editor, whose window comes first.
    asicEditor_ = std::make_unique<CASICDlg>(host(), document, lib_);
    xuEditor_ = std::make_unique<CXUDlg>(host(), document);
    timingWindows_ =
        std::make_unique<TimingEditorWindowSet>(host(), document, *asicEditor_, *xuEditor_);
    timingEditor_ = std::make_unique<CTimingTableDlg>(host(), document, lib_, *timingWindows_);
    timingWindows_->attachTree(*timingEditor_);
    host().createWindow(*timingEditor_, this);
    host().createWindow(*asicEditor_, timingEditor_.get());
    host().createWindow(*xuEditor_, timingEditor_.get());
    timingWindows_->createWindows(timingEditor_.get());
}

bool CTindrelDlg::startUpConnection(DeviceConnection& connection, ModelState& state) {
    const OpenStatus status = connection.open();
    if (status == OpenStatus::NoDevice) {
        setText(m::VersionLabel, versionLabel_);
        hideDeviceOnlyTools();
    }
    if (status != OpenStatus::Open)
        return false;
    // The ROM version in the title is device bytes.
    setTitle(Windows1252ToUtf8(WindowTitle(connection.romVersion())));
    state.choices.separateSourcesMode = false;
    showControl(m::SfType, false);
    return true;
}

void CTindrelDlg::applyCommonStartState() {
    setText(m::VersionLabel, versionLabel_);
    showControls(
        {m::SaveDescriptor, m::SaveParameters, m::SaveSensor, m::SaveDefects, m::ForceCpuRate},
        false);
    for (ControlId bar : kSaveConnectorBars)
        showControl(bar, false);
    showMode(false);
}

void CTindrelDlg::applyCompactStartState(MemoryKind kind) {
    switch (kind) {
    case MemoryKind::Eeprom:
        setEepromCaptions();
        disableAndClearSeparateSources();
        enableAllInOne();
        setReservation(false, false, false, false, false);
        setText(m::BurnToDevice, kBurnIntoEeprom);
        setEnabled(
            {m::FlashType, m::Mxic, m::Sst, m::St, m::FirmwareVersion, m::BpStatus, m::EraseSf},
            false);
        break;
    case MemoryKind::SerialFlash:
        disableAndClearSeparateSources();
        enableAllInOne();
        setReservation(false, false, false, false, true);
        break;
    case MemoryKind::None:
        setReservation(false, false, false, false, false);
        setEnabled({m::BurnToDevice, m::SaveAll, m::FlashType, m::Go, m::LoopTest, m::EzGo,
                    m::FirmwareVersion, m::BpStatus, m::EraseSf},
                   false);
        showNoMemory();
        break;
    }
}

void CTindrelDlg::applyStorageStartState(const RomVersion& version, ModelState& state) {
    const BackendClass backend = ClassifyBackend(version);
    disableAndClearSeparateSources();
    enableAllInOne();
    if (IsTimingBackend(backend))
        setReservation(false, false, false, true, true);
    StartModelForCamera(state, version);
}

void CTindrelDlg::finishStartUp() {
    clearItems(m::FlashType);
    for (const auto& entry : kFlashTypes)
        addItem(m::FlashType, entry.caption);
    select(m::FlashType, 0);
}

void CTindrelDlg::onSeparateMode(ModelState& state) {
    DeviceConnection connection(lib_, sink_, InitFailureText::Capitalised);
    if (connection.open() != OpenStatus::Open)
        return;
    const BackendClass backend = connection.backend();
    if (IsCompactBackend(backend)) {
        if (!connection.probeMemory())
            return;
        showMode(true);
        applySeparateCompact(connection.memoryKind());
    } else {
        showMode(true);
        disableAndClearAllInOne();
        resetRomSource(true);
        resetDescriptorSource(backend == BackendClass::Fixed2048);
        resetParameterAndSensorSources();
    }
    connection.close();
    state.choices.separateSourcesMode = true;
    // Parameters saved from now on go to their own file, not into an all-in-one image.
    state.parameters.AioSourceFlag = false;
}

void CTindrelDlg::applySeparateCompact(MemoryKind kind) {
    switch (kind) {
    case MemoryKind::Eeprom:
        setText(m::AioFlash, kEepromCaption);
        disableAndClearAllInOne();
        setText(m::RomFlash, kEepromCaption);
        resetRomSource(false);
        resetDescriptorSource(false);
        setText(m::ParamFlash, kEepromCaption);
        setText(m::SensorFlash, kEepromCaption);
        resetParameterAndSensorSources();
        break;
    case MemoryKind::SerialFlash:
        disableAndClearAllInOne();
        resetRomSource(true);
        resetDescriptorSource(false);
        resetParameterAndSensorSources();
        break;
    case MemoryKind::None:
        showNoMemory();
        break;
    }
}

void CTindrelDlg::onAllInOneMode(ModelState& state) {
    DeviceConnection connection(lib_, sink_, InitFailureText::Capitalised);
    if (connection.open() != OpenStatus::Open)
        return;
    const bool compact = IsCompactBackend(connection.backend());
    if (compact && !connection.probeMemory())
        return;
    showMode(false);
    const MemoryKind kind = compact ? connection.memoryKind() : MemoryKind::SerialFlash;
    if (kind == MemoryKind::None) {
        showNoMemory();
    } else if (kind == MemoryKind::SerialFlash || kind == MemoryKind::Eeprom) {
        if (kind == MemoryKind::Eeprom)
            setEepromCaptions();
        disableAndClearSeparateSources();
        enableAllInOne();
    }
    connection.close();
    state.choices.separateSourcesMode = false;
}

void CTindrelDlg::onKeepDescriptor(ModelState& state) {
    if (!isChecked(m::KeepDescriptor))
        return;
    setText(m::DescriptorPath, "");
    check(m::DescriptorFile, false);
    state.image->section(SectionId::Descriptor).fill();
    state.image->DescriptorFromFile = false;
}

void CTindrelDlg::onBrowse(ModelState& state) {
    state.choices.aioTargetFlag = false;
    FileDialogRequest request;
    request.mode = FileDialogMode::Open;
    request.filter = kBrowseFilter;
    request.flags = file_flag::HideReadOnly | file_flag::LongNames;
    const auto chosen = host().fileDialog(this, request);
    if (!chosen)
        return;
    // The folder that holds the chosen file.
    const std::filesystem::path folder = chosen->parent_path();
    setText(m::TargetPath, folder.string());
    if (endsWithAio(folder.filename().string())) {
        state.choices.aioTargetFlag = true;
        sink_.message(MessageOf(WindowMessage::AioTargetExists));
    }
}

void CTindrelDlg::onFlashTypeChanged(ModelState& state) {
    const int index = selection(m::FlashType);
    state.choices.flashTypeValue = index >= 0 && index < static_cast<int>(std::size(kFlashTypes))
                                       ? kFlashTypes[index].value
                                       : 0;
}

void CTindrelDlg::showAbout() {
    Dialog about(host(), AboutLayout());
    host().runModal(about, this);
}

void CTindrelDlg::showMode(bool separate) {
    check(m::SeparateMode, separate);
    check(m::AllInOneMode, !separate);
}

void CTindrelDlg::showNoMemory() {
    disableAndClearSeparateSources();
    disableAndClearAllInOne();
    sink_.message(MessageOf(DeviceMessage::NoMemory));
}

void CTindrelDlg::disableAndClearSeparateSources() {
    setEnabled({m::RomFlash, m::RomFile, m::RomPath, m::DescriptorFile, m::DescriptorPath,
                m::ParamFlash, m::ParamFile, m::ParamEdit, m::ParamPath, m::SensorFlash,
                m::SensorFile, m::SensorPath},
               false);
    setChecked({m::RomFlash, m::RomFile, m::DescriptorFile, m::ParamFlash, m::ParamFile,
                m::SensorFlash, m::SensorFile},
               false);
    clearTexts({m::RomPath, m::DescriptorPath, m::ParamPath, m::SensorPath});
}

void CTindrelDlg::enableAllInOne() {
    setEnabled({m::AioFlash, m::AioFile, m::AioEditParameter, m::AioPath}, true);
    check(m::AioFlash, true);
    check(m::AioFile, false);
    setText(m::AioPath, "");
}

void CTindrelDlg::disableAndClearAllInOne() {
    setChecked({m::AioFlash, m::AioFile}, false);
    setEnabled({m::AioFlash, m::AioFile, m::AioPath, m::AioEditParameter}, false);
    setText(m::AioPath, "");
}

void CTindrelDlg::resetRomSource(bool enabled) {
    setEnabled({m::RomFlash, m::RomFile, m::RomPath}, enabled);
    check(m::RomFlash, enabled);
    check(m::RomFile, false);
    setText(m::RomPath, "");
}

void CTindrelDlg::resetDescriptorSource(bool enabled) {
    setEnabled({m::DescriptorFile, m::DescriptorPath}, enabled);
    check(m::DescriptorFile, false);
    setText(m::DescriptorPath, "");
}

void CTindrelDlg::resetParameterAndSensorSources() {
    setEnabled({m::ParamFlash, m::ParamFile, m::ParamEdit, m::ParamPath, m::SensorFlash,
                m::SensorFile, m::SensorPath},
               true);
    setChecked({m::ParamFlash, m::SensorFlash}, true);
    setChecked({m::ParamFile, m::SensorFile}, false);
    clearTexts({m::ParamPath, m::SensorPath});
}

void CTindrelDlg::setReservation(bool descriptor, bool defects, bool manufacturer, bool custom,
                                 bool serial) {
    enable(m::KeepDescriptor, descriptor);
    enable(m::KeepDefects, defects);
    enable(m::KeepManufacturer, manufacturer);
    enable(m::KeepCustom, custom);
    enable(m::KeepSerial, serial);
}

void CTindrelDlg::setEepromCaptions() {
    for (ControlId id : {m::RomFlash, m::ParamFlash, m::SensorFlash, m::AioFlash})
        setText(id, kEepromCaption);
}

void CTindrelDlg::hideDeviceOnlyTools() {
    showControls({m::RomDumpGroup, m::RomDumpFromLabel, m::RomDumpFrom, m::RomDumpToLabel,
                  m::RomDumpTo, m::RomDump, m::SaveDescriptor, m::SaveParameters, m::SaveSensor,
                  m::SaveDefects, m::SfType},
                 false);
    for (ControlId bar : kSaveConnectorBars)
        showControl(bar, false);
}

void CTindrelDlg::showCheckSumHideRomDump() {
    showControls({m::CheckSumGroup, m::CheckSumFile, m::CheckSumPath, m::Sum, m::SumResult}, true);
    showControls({m::RomDumpGroup, m::RomDumpFromLabel, m::RomDumpFrom, m::RomDumpToLabel,
                  m::RomDumpTo, m::RomDump},
                 false);
}

void CTindrelDlg::setEnabled(std::initializer_list<ControlId> ids, bool enabled) {
    for (ControlId id : ids)
        enable(id, enabled);
}

void CTindrelDlg::setChecked(std::initializer_list<ControlId> ids, bool checked) {
    for (ControlId id : ids)
        check(id, checked);
}

void CTindrelDlg::clearTexts(std::initializer_list<ControlId> ids) {
    for (ControlId id : ids)
        setText(id, "");
}

void CTindrelDlg::showControls(std::initializer_list<ControlId> ids, bool shown) {
    for (ControlId id : ids)
        showControl(id, shown);
}

} // namespace tindrel
