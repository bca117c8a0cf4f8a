// Loop Test: the same checks as GO (the defect box counting as a task), the compact EEPROM's look
// for a block without the family marker, then a run of as many passes as the loop count edit says.
#include "run/LoopTestStart.h"
#include "run/StartMessages.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/TindrelDlg.h"

namespace tindrel {
namespace {

namespace m = main_id;

} // namespace

void CTindrelDlg::bindLoopTestHandlers() {
    onModelCommand(m::LoopTest, [this](ModelState& state) { startLoopTest(state); });
}

void CTindrelDlg::startLoopTest(ModelState& state) {
    showStepFlags(state);
    BurnOptions options = burnOptions(state);
    if (const auto refusal = RefuseBurn(options, DefectSaving::Task)) {
        sink_.message(*refusal);
        return;
    }
    if (!PrepareLoopTestStorage(lib_, sink_, *state.image, state.parameters,
                                isChecked(m::ParamFlash)))
        return;
    options.loopCount = LoopCountOf(text(m::LoopCount));
    if (options.loopCount <= 0) {
        // No run starts to end the whole-EEPROM mode: a later GO must not burn in it.
        state.image->WholeEepromImage = false;
        sink_.message(MessageOf(StartMessage::LoopCountError));
        return;
    }
    runBurnWorker(state, options);
}

} // namespace tindrel
