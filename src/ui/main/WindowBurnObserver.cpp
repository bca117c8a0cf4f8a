#include "ui/main/WindowBurnObserver.h"

#include "run/RunSteps.h"
#include "ui/main/MainWindowIds.h"

#include <algorithm>
#include <iterator>

namespace tindrel {
namespace {

namespace m = main_id;

ControlId CaptionControl(RunCaption which) {
    switch (which) {
    case RunCaption::Erase:
        return m::EraseIndicator;
    case RunCaption::Check:
        return m::CheckIndicator;
    case RunCaption::Prog:
        return m::ProgIndicator;
    case RunCaption::Verify:
        return m::VerifyIndicator;
    case RunCaption::Result:
        return m::ResultIndicator;
    case RunCaption::Go:
        return m::Go;
    case RunCaption::LoopTest:
        return m::LoopTest;
    }
    return m::ResultIndicator;
}

} // namespace

WindowBurnObserver::WindowBurnObserver(Dialog& window)
    : window_(window), sink_(window.host(), &window) {}

void WindowBurnObserver::message(const Message& message) {
    sink_.message(message);
}

Answer WindowBurnObserver::ask(const Message& question, Buttons buttons) {
    return sink_.ask(question, buttons);
}

void WindowBurnObserver::caption(RunCaption which, const std::string& text) {
    window_.setText(CaptionControl(which), text);
    // A step's failure caption is painted as a failure; any other caption of a step or of RESULT
    // starts over plainly.
    const auto step =
        std::find_if(std::begin(kPassSteps), std::end(kPassSteps),
                     [which](const PassStepRow& row) { return row.indicator == which; });
    if (step != std::end(kPassSteps))
        window_.setTone(CaptionControl(which), text == step->failed ? Tone::Bad : Tone::Normal);
    else if (which == RunCaption::Result)
        window_.setTone(m::ResultIndicator, Tone::Normal);
}

void WindowBurnObserver::outcome(bool passed) {
    window_.setTone(m::ResultIndicator, passed ? Tone::Good : Tone::Bad);
}

void WindowBurnObserver::windowEnabled(bool) {
    // The window thread holds every window of the program from GO until the run has released
    // the model (CTindrelDlg::holdWindowsForRun), so that no input reaches what the run uses.
}

void WindowBurnObserver::startButtonsEnabled(bool enabled) {
    for (ControlId id : {m::Go, m::LoopTest, m::EzGo})
        window_.enable(id, enabled);
}

void WindowBurnObserver::progressRange(int min, int max, int step) {
    window_.setRange(m::Progress, min, max);
    window_.setStep(m::Progress, step);
}

void WindowBurnObserver::progressPosition(int position) {
    window_.setPos(m::Progress, position);
}

void WindowBurnObserver::progressStep() {
    window_.stepIt(m::Progress);
}

void WindowBurnObserver::sensorSourceReset() {
    window_.check(m::SensorFile, false);
    window_.check(m::SensorFlash, true);
}

void WindowBurnObserver::notice(const Message& message) {
    // The run goes on while the box is up.
    window_.host().notify(&window_, {message.text, message.caption, message.icon, Buttons::Ok});
}

} // namespace tindrel
