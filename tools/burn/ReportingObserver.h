#pragma once

#include "RunReport.h"
#include "run/BurnObserver.h"
#include "run/RunSteps.h"

#include <optional>

namespace tindrel {

// The run's observer of tindrel-burn: no window, every caption, message and question goes to the
// report as an event, every question is answered with the one answer chosen on the command line
// (nothing waits on a terminal), and a failed run ends with the exit code of the part its pass
// failed in. It also reports what the preparation before the run says.
//
// The run calls it on its worker thread, except progressStep, which the heartbeat's thread calls
// and which touches nothing here.
class ReportingObserver final : public BurnObserver {
public:
    ReportingObserver(RunReport& report, Answer answer) : report_(report), answer_(answer) {}

    // The outcome of the run BurnWorker ended with passed.
    RunOutcome outcome(bool passed) const;

    void message(const Message& message) override { report_.message(message); }
    Answer ask(const Message& question, Buttons buttons) override;
    void caption(RunCaption which, const std::string& text) override;
    void windowEnabled(bool) override {}
    void startButtonsEnabled(bool) override {}
    void progressRange(int, int, int) override {}
    void progressPosition(int) override {}
    void progressStep() override {}
    void sensorSourceReset() override {}
    void notice(const Message& message) override { report_.message(message); }
    void passFailed(PassPart part) override;

private:
    void stepCaption(const PassStepRow& row, const std::string& text);

    RunReport& report_;
    Answer answer_;
    // A pass has begun.
    bool passBegan_ = false;
    std::optional<PassPart> failedPart_;
    int loopsLeft_ = 1;
    std::optional<double> seconds_;
};

} // namespace tindrel
