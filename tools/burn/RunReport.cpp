/*
 * Maps a run's outcome, a pass step and an icon to the names the reports print, with an empty
 * string or "none" where nothing matches.
 */
#include "RunReport.h"

namespace tindrel {

std::string RunOutcome::step() const {
    const BurnExitRow* row = BurnExitOf(exitCode);
    return row ? std::string(row->step) : std::string();
}

std::string StepName(PassStep step) {
    return RowOf(step).idle;
}

std::string IconName(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return "information";
    case Icon::Warning:
        return "warning";
    case Icon::Error:
        return "error";
    case Icon::Question:
        return "question";
    case Icon::None:
        break;
    }
    // Icon::None, and any value the switch does not list, prints as "none".
    return "none";
}

} // namespace tindrel
