#include "ReportingObserver.h"

#include "run/RunMessages.h"

#include <algorithm>
#include <cstdlib>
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

// The CRC16 step's own failures; any other failure after VERIFY is the target files'.
constexpr RunMessage kCrc16Failures[] = {RunMessage::Crc16WriteFailed, RunMessage::Crc16ReadFailed,
                                         RunMessage::Crc16Compare};

bool isCrc16Failure(const Message& message) {
    return std::any_of(std::begin(kCrc16Failures), std::end(kCrc16Failures),
                       [&](RunMessage id) { return MessageOf(id) == message; });
}

} // namespace

void ReportingObserver::message(const Message& message) {
    if (stage_ == RunStage::Crc16 && isCrc16Failure(message))
        crc16Failed_ = true;
    report_.message(message);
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
            stage_ = RunStage::Erase;
            crc16Failed_ = false;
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
        if (row.step == PassStep::Verify)
            stage_ = RunStage::Crc16;
    }
}

void ReportingObserver::progressPosition(int position) {
    // The bar's position after each of ERASE, CHECK and PROG says the pass went on to the next.
    constexpr RunStage kNext[] = {RunStage::Check, RunStage::Prog, RunStage::Verify};
    for (std::size_t i = 0; i < std::size(kNext); ++i) {
        if (kPassSteps[i].progressAfter == position && stage_ != RunStage::Start)
            stage_ = kNext[i] == RunStage::Verify && !verifies_ ? RunStage::Crc16 : kNext[i];
    }
}

RunOutcome ReportingObserver::outcome(bool passed) const {
    RunOutcome outcome;
    if (passed) {
        outcome.exitCode = burn_exit::Success;
        outcome.seconds = seconds_;
        return outcome;
    }
    const RunStage stage =
        stage_ == RunStage::Crc16 && !crc16Failed_ ? RunStage::TargetFiles : stage_;
    outcome.exitCode = BurnExitOf(stage);
    return outcome;
}

} // namespace tindrel
