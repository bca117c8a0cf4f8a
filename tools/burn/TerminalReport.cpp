/*
 * Prints each report event as one indented line, with a caption's line breaks turned into blanks,
 * so "ERASE DONE!\n0.53 s" shows as "ERASE DONE! 0.53 s". It ends with a RESULT line that gives
 * the time on success, or the failed step and the exit code.
 */
#include "TerminalReport.h"

#include <algorithm>
#include <cstdio>

namespace tindrel {
namespace {

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string secondsText(double seconds) {
    char text[32];
    // Rounds to two decimals: 1.524 becomes "1.52 s".
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

} // namespace

void TerminalReport::passStarted(int left) {
    // Loop Test's caption of a pass.
    out_ << "Left : " << left << std::endl;
}

void TerminalReport::stepStarted(PassStep, const std::string& caption) {
    out_ << "  " << oneLine(caption) << std::endl;
}

// The seconds go unused, because the caption already carries the time.
void TerminalReport::stepDone(PassStep, const std::string& caption, std::optional<double>) {
    out_ << "  " << oneLine(caption) << std::endl;
}

void TerminalReport::stepFailed(PassStep, const std::string& caption) {
    out_ << "  " << oneLine(caption) << std::endl;
}

void TerminalReport::message(const Message& message) {
    out_ << "  [" << IconName(message.icon) << "] " << oneLine(message.text) << std::endl;
}

void TerminalReport::question(const Message& question, Answer answer) {
    // Yes and Ok print "yes"; every other answer prints "no".
    out_ << "  [question] " << oneLine(question.text) << " -> "
         << (answer == Answer::Yes || answer == Answer::Ok ? "yes" : "no") << std::endl;
}

void TerminalReport::result(const RunOutcome& outcome) {
    if (outcome.success()) {
        out_ << "RESULT: SUCCESS" << (outcome.seconds ? " " + secondsText(*outcome.seconds) : "")
             << std::endl;
        return;
    }
    const std::string step = outcome.step();
    // A code with no step prints just "RESULT: FAILED (exit code N)".
    out_ << "RESULT: FAILED" << (step.empty() ? "" : " in " + step) << " (exit code "
         << outcome.exitCode << ")" << std::endl;
}

} // namespace tindrel
