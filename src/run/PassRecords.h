#pragma once

#include "common/MessageSink.h"
#include "run/RunLog.h"
#include "run/WallTime.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tindrel {

// What the passes of a run leave behind: the recovery copy that holds a camera's data until its
// pass ends with VERIFY passed, and each pass's line in the run log. The worker's alone: it lives
// and is called on the worker thread.
class PassRecords {
public:
    PassRecords(std::filesystem::path workingFolder, MessageSink& sink);

    void begin(WallTime start, std::chrono::milliseconds tick);
    // The part of the pass in progress, as a failure's log line names it.
    void enterStep(std::string name);
    // The copy the pass keeps: the one saved before its erase, or the one its backup read.
    void keep(std::filesystem::path copy);
    void verifyPassed();
    WallTime start() const { return start_; }

    // Ends the pass: deletes its copy after a passed VERIFY, or names the copy after a failure,
    // then appends the log line (the device's fields filled by the caller) with the time, the
    // result (SUCCESS, or the step and the texts it showed) and the copy. A log that cannot be
    // written shows its message once per run.
    void end(bool passed, const std::vector<std::string>& shown, std::chrono::milliseconds tick,
             RunLogLine line);

private:
    const std::filesystem::path workingFolder_;
    MessageSink& sink_;
    WallTime start_{};
    std::chrono::milliseconds startTick_{};
    std::string step_;
    std::optional<std::filesystem::path> copy_;
    bool verifyPassed_ = false;
    bool logRefused_ = false;
};

} // namespace tindrel
