/*
 * Supplies the steady-clock RunClock and the check that decides whether GO may start a burn run.
 */
#include "run/BurnOptions.h"

#include "run/RunMessages.h"

namespace tindrel {

RunClock SteadyRunClock() {
    // The steady clock never jumps with wall-clock changes, so the differences between two
    // readings stay valid.
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

std::optional<Message> RefuseBurn(const BurnOptions& options, DefectSaving defects) {
    // A save box with an empty target path is refused with TargetNotAssigned. A save box with a
    // path may start even without burnToDevice. With no save box and no burn, the run is refused
    // with NoTask.
    if (options.targets.needsTargetPath() ||
        (defects == DefectSaving::Task && options.targets.saveDefects)) {
        if (options.targets.targetPath.empty())
            return MessageOf(RunMessage::TargetNotAssigned);
        return std::nullopt;
    }
    if (!options.burnToDevice)
        return MessageOf(RunMessage::NoTask);
    return std::nullopt;
}

} // namespace tindrel
