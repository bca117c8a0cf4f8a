#pragma once

#include "RunReport.h"

#include <ostream>

namespace tindrel {

// One JSON object per line and event, for other programs (the station reads them):
//   {"event":"pass","left":N}
//   {"event":"step-started","step":"ERASE","caption":"ERASE....."}
//   {"event":"step-done","step":"ERASE","caption":"ERASE DONE!\n0.53 s","seconds":0.53}
//   {"event":"step-failed","step":"PROG","caption":"PROG FAIL!"}
//   {"event":"message","text":...,"caption":...,"icon":"error"}
//   {"event":"question","text":...,"caption":...,"icon":...,"answer":"yes"}
//   {"event":"result","result":"SUCCESS","seconds":1.52,"exit_code":0,"step":null}
// Texts that are not UTF-8 (device bytes) have their bad bytes replaced.
class JsonReport final : public RunReport {
public:
    explicit JsonReport(std::ostream& out) : out_(out) {}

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
