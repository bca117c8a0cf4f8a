// EZ GO: the engine picks every source from the "SF Data" folder; the window shows each group as
// if the user had picked those files, then does what GO does.
#include "common/KeyedTable.h"
#include "run/EzGo.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/TindrelDlg.h"

#include <array>
#include <optional>

namespace tindrel {
namespace {

namespace m = main_id;

// A group's "File:" radio (the descriptor's box), its "Flash" radio (none for the descriptor)
// and its path edit.
struct EzGoGroup {
    EzGoSource source;
    ControlId fileControl;
    std::optional<ControlId> flashRadio;
    ControlId path;
};

// One row per source, in EzGoSource order.
constexpr std::array<EzGoGroup, 5> kEzGoGroups{{
    {EzGoSource::RomCode, m::RomFile, m::RomFlash, m::RomPath},
    {EzGoSource::Descriptor, m::DescriptorFile, std::nullopt, m::DescriptorPath},
    {EzGoSource::Parameters, m::ParamFile, m::ParamFlash, m::ParamPath},
    {EzGoSource::Sensor, m::SensorFile, m::SensorFlash, m::SensorPath},
    {EzGoSource::AllInOne, m::AioFile, m::AioFlash, m::AioPath},
}};
static_assert(RowsInKeyOrder(kEzGoGroups, &EzGoGroup::source));

void showEzGoSource(Dialog& window, const EzGoShow& shown) {
    const EzGoGroup& group = kEzGoGroups.at(static_cast<std::size_t>(shown.source));
    window.check(group.fileControl, shown.fromFile);
    if (group.flashRadio)
        window.check(*group.flashRadio, !shown.fromFile);
    if (shown.edit == EzGoEdit::Empty)
        window.setText(group.path, "");
    else if (shown.edit == EzGoEdit::Path)
        window.setText(group.path, shown.path.string());
    if (shown.focusFlash && group.flashRadio)
        window.setFocus(*group.flashRadio);
    // A descriptor file and keeping the device's descriptor exclude each other.
    if (shown.source == EzGoSource::Descriptor && shown.fromFile)
        window.check(m::KeepDescriptor, false);
}

} // namespace

void CTindrelDlg::bindEzGoHandlers() {
    onModelCommand(m::EzGo, [this](ModelState& state) { startEzGo(state); });
}

void CTindrelDlg::startEzGo(ModelState& state) {
    const EzGoOutcome outcome =
        ChooseEzGoSources({lib_, sink_, state, workingDir_, state.choices.separateSourcesMode});
    for (const EzGoShow& shown : outcome.shown)
        showEzGoSource(*this, shown);
    if (outcome.startBurn)
        startBurn(state);
}

} // namespace tindrel
