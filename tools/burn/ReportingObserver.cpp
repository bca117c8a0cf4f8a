#include "ReportingObserver.h"

#include <cstdlib>
#include <iterator>
#include <string_view>

namespace tindrel {
namespace {

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// The seconds of a caption that ends in a time ("ERASE DONE!\n0.53 s"), as the run wrote it.
std::optional<double> secondsOf(const std::string& caption) {
    const auto line = caption.rfind('\n');
    if (line == std::string::npos)
        return std::nullopt;
    const char* start = caption.c_str() + line + 1;
    char* end = nullptr;
    const double seconds = std::strtod(start, &end);
    if (end == start)
        return std::nullopt;
    return seconds;
}

// The exit code's stage of each part of a pass, in PassPart order: a compact camera's storage
// probe belongs to ERASE.
constexpr RunStage kStageOfPart[] = {RunStage::Erase,      RunStage::Erase,  RunStage::Check,
                                     RunStage::Prog,       RunStage::Verify, RunStage::Crc16,
                                     RunStage::TargetFiles};
static_assert(std::size(kStageOfPart) == std::size(kPassPartNames));

} // namespace

void ReportingObserver::passFailed(PassPart part) {
    failedPart_ = part;
}

Answer ReportingObserver::ask(const Message& question, Buttons buttons) {
    Answer answer = answer_;
    if (buttons == Buttons::OkCancel)
        answer = answer_ == Answer::Yes ? Answer::Ok : Answer::Cancel;
    else if (buttons == Buttons::Ok)
        answer = Answer::Ok;
    report_.question(question, answer);
    return answer;
}

void ReportingObserver::caption(RunCaption which, const std::string& text) {
    switch (which) {
    case RunCaption::LoopTest:
        if (startsWith(text, "Left : "))
            loopsLeft_ = std::atoi(text.c_str() + 7);
        return;
    case RunCaption::Result:
        if (text == kResultIdle) {
            // Every pass starts by showing RESULT at rest.
            passBegan_ = true;
            report_.passStarted(loopsLeft_);
        } else if (startsWith(text, kResultSuccess)) {
            seconds_ = secondsOf(text);
        }
        return;
    case RunCaption::Go:
        // GO shows the driver mode of a camera that opened in one.
        if (text != kGoCaption)
            report_.message({text, "", Icon::Information});
        return;
    case RunCaption::Erase:
    case RunCaption::Check:
    case RunCaption::Prog:
    case RunCaption::Verify:
        break;
    }
    for (const auto& row : kPassSteps) {
        if (row.indicator == which)
            stepCaption(row, text);
    }
}

void ReportingObserver::stepCaption(const PassStepRow& row, const std::string& text) {
    if (text == row.working) {
        report_.stepStarted(row.step, text);
    } else if (text == row.failed) {
        report_.stepFailed(row.step, text);
    } else if (startsWith(text, row.done) ||
               (row.step <= PassStep::Check && startsWith(text, kEepromStepDone))) {
        report_.stepDone(row.step, text, secondsOf(text));
    }
}

RunOutcome ReportingObserver::outcome(bool passed) const {
    RunOutcome outcome;
    if (passed) {
        outcome.exitCode = burn_exit::Success;
        outcome.seconds = seconds_;
        return outcome;
    }
    if (failedPart_)
        outcome.exitCode = BurnExitOf(kStageOfPart[static_cast<int>(*failedPart_)]);
    else if (!passBegan_)
        outcome.exitCode = BurnExitOf(RunStage::Start);
    return outcome;
}

} // namespace tindrel
