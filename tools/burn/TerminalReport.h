#pragma once

#include "RunReport.h"

#include <ostream>

namespace tindrel {

// A line per event for a person at a terminal: each step's captions with their times (a caption's
// line breaks shown as blanks), every message and question with its answer, and the result.
class TerminalReport final : public RunReport {
public:
    explicit TerminalReport(std::ostream& out) : out_(out) {}

    void passStarted(int left) override;
    void stepStarted(PassStep step, const std::string& caption) override;
    void stepDone(PassStep step, const std::string& caption,
                  std::optional<double> seconds) override;
    void stepFailed(PassStep step, const std::string& caption) override;
    void message(const Message& message) override;
    void question(const Message& question, Answer answer) override;
    void result(const RunOutcome& outcome) override;

private:
    std::ostream& out_;
};

} // namespace tindrel
