// The main window's sensor table "File:" radio and descriptor source box: the engine picks and
// loads the file; the window shows what came of it.
#include "sources/DescriptorFile.h"
#include "sources/SensorTableFile.h"
#include "ui/main/FileFilters.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/TindrelDlg.h"

namespace tindrel {
namespace {

namespace m = main_id;

} // namespace

void CTindrelDlg::bindSensorSourceHandlers() {
    onModelCommand(m::SensorFile, [this](ModelState& state) {
        showSensorPick(PickSensorTableFile(
            lib_, sink_, openFilePicker(kSensorFileFilter, kSensorFileDefaultExtension),
            state.sensorFile, *state.image, state.timingDocument.get()));
    });
    onModelCommand(m::DescriptorFile, [this](ModelState& state) {
        showDescriptorPick(PickDescriptorFile(
            isChecked(m::DescriptorFile), sink_,
            openFilePicker(kDescriptorFileFilter, kDescriptorFileDefaultExtension), *state.image));
    });
}

void CTindrelDlg::showSensorPick(const SensorPick& pick) {
    const bool picked = pick.outcome == SensorPickOutcome::Picked;
    check(m::SensorFile, picked);
    check(m::SensorFlash, !picked);
    setText(m::SensorPath, pick.fileName);
    if (!picked)
        setFocus(m::SensorFlash);
}

void CTindrelDlg::showDescriptorPick(const DescriptorPick& pick) {
    const bool loaded = pick.outcome == DescriptorPickOutcome::Loaded;
    check(m::DescriptorFile, loaded);
    setText(m::DescriptorPath, pick.fileName);
    // A descriptor file and keeping the device's descriptor exclude each other.
    if (loaded)
        check(m::KeepDescriptor, false);
}

} // namespace tindrel
