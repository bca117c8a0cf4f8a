// "Edit" (Parameters group) and "Edit Parameter" (All In One group) open the parameter editor;
// when the group's "Flash" radio is chosen the parameters are read from the device first.
#include "params/DeviceRead.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/TindrelDlg.h"

namespace tindrel {
namespace {

namespace m = main_id;

} // namespace

void CTindrelDlg::bindParameterEditorHandlers() {
    onModelCommand(m::ParamEdit,
                   [this](ModelState& state) { openParameterEditor(state, m::ParamFlash); });
    onModelCommand(m::AioEditParameter,
                   [this](ModelState& state) { openParameterEditor(state, m::AioFlash); });
}

void CTindrelDlg::openParameterEditor(ModelState& state, ControlId flashRadio) {
    DeviceConnection connection(lib_, sink_, InitFailureText::Capitalised);
    if (connection.open() != OpenStatus::Open)
        return;
    if (isChecked(flashRadio) &&
        !ReadParametersFromDevice(connection, state.choices.flashTypeValue,
                                  state.image->section(SectionId::Parameters).bytes(),
                                  state.parameters, sink_))
        return;
    connection.close();
    parameterEditor_ = std::make_unique<SetParamDialog>(host(), model_, lib_);
    host().createWindow(*parameterEditor_, this);
    parameterEditor_->show(true);
}

} // namespace tindrel
