#pragma once

#include "common/MessageSink.h"
#include "run/RecoveryHold.h"
#include "run/RunLog.h"
#include "run/RunRecords.h"
#include "run/RunSteps.h"
#include "run/WallTime.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tindrel {

// What the passes of a run leave behind: the recovery copies that hold a camera's data until its
// pass passes, and each pass's line in the run log and row in the records store. The worker's
// alone: it lives and is called on the worker thread.
class PassRecords {
public:
    PassRecords(std::filesystem::path workingFolder, MessageSink& sink, RunRecords& store,
                Station station);

    // A new pass, under an id of its own.
    void begin(WallTime start, std::chrono::milliseconds tick);
    const std::string& passId() const { return passId_; }
    const Station& station() const { return station_; }
    // The source files of the run, for every pass's record.
    void sources(std::vector<SourceDigest> digests) { sources_ = std::move(digests); }
    void stepDone(PassStep step, std::chrono::milliseconds time);
    // The pass burns a number of the pool in place of the parameters' serial number.
    void serialTaken(std::string pool) { serialPool_ = std::move(pool); }
    // The part of the pass in progress, as a failure's log line names it.
    void enterStep(std::string name);
    // The copy this pass saved of the camera before its first write, held until the pass ends.
    void saved(RecoveryHold copy);
    // The failed run's copy this pass's backup read instead of the camera, held until it ends.
    void used(RecoveryHold copy);
    // The pass is about to write to the storage: from now on a failure leaves the camera changed.
    void writing();
    WallTime start() const { return start_; }

    // Ends the pass. A pass that passed marks its copies done (they are deleted). A failed pass
    // marks the copy it saved failed once it had written to the storage (done otherwise: the
    // camera still holds its data) and names the copy that holds the camera's data: the one it
    // used, or the one it saved. Then appends the log line (the device's fields filled by the
    // caller) with the time, the result (SUCCESS, or the step and the texts it showed) and that
    // copy. A log that cannot be written shows its message once per run; a copy whose state
    // cannot be recorded shows its message. The pass's row then goes to the records store.
    void end(bool passed, const std::vector<std::string>& shown, std::chrono::milliseconds tick,
             RunLogLine line);

private:
    // Marks the copy and shows the failure to do so; true when marked.
    bool mark(const Result<void>& marked);

    const std::filesystem::path workingFolder_;
    MessageSink& sink_;
    RunRecords& store_;
    const Station station_;
    std::vector<SourceDigest> sources_;
    std::string passId_;
    StepTimes stepMs_{};
    std::string serialPool_;
    WallTime start_{};
    std::chrono::milliseconds startTick_{};
    std::string step_;
    std::optional<RecoveryHold> saved_;
    std::optional<RecoveryHold> used_;
    bool written_ = false;
    bool logRefused_ = false;
};

} // namespace tindrel
