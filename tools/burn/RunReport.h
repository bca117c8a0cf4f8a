#pragma once

#include "BurnExit.h"
#include "common/MessageSink.h"
#include "run/RunSteps.h"

#include <optional>
#include <string>

namespace tindrel {

// How a run ended, as tindrel-burn reports it.
struct RunOutcome {
    int exitCode = burn_exit::Failed;
    // The seconds RESULT showed with "SUCCESS".
    std::optional<double> seconds;

    bool success() const { return exitCode == burn_exit::Success; }
    // The step's name of a failed run's code; empty for the codes of no step.
    std::string step() const;
};

// What tindrel-burn shows of a run: on a terminal a line per event, for other programs one JSON
// object per event. Called on the run's thread only.
class RunReport {
public:
    virtual ~RunReport() = default;
    // A pass begins; left counts it and the passes after it.
    virtual void passStarted(int left) = 0;
    virtual void stepStarted(PassStep step, const std::string& caption) = 0;
    virtual void stepDone(PassStep step, const std::string& caption,
                          std::optional<double> seconds) = 0;
    virtual void stepFailed(PassStep step, const std::string& caption) = 0;
    virtual void message(const Message& message) = 0;
    virtual void question(const Message& question, Answer answer) = 0;
    virtual void result(const RunOutcome& outcome) = 0;
};

// A step by its indicator's resting caption ("ERASE"), an icon by its name ("error"), as the
// reports print them.
std::string StepName(PassStep step);
std::string IconName(Icon icon);

} // namespace tindrel
