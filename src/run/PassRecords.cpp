#include "run/PassRecords.h"

#include "run/RecoveryCopy.h"
#include "run/RecoveryMessages.h"

namespace tindrel {
namespace {

constexpr const char* kPassSucceeded = "SUCCESS";

} // namespace

PassRecords::PassRecords(std::filesystem::path workingFolder, MessageSink& sink)
    : workingFolder_(std::move(workingFolder)), sink_(sink) {}

void PassRecords::begin(WallTime start, std::chrono::milliseconds tick) {
    start_ = start;
    startTick_ = tick;
    step_.clear();
    copy_.reset();
    verifyPassed_ = false;
}

void PassRecords::enterStep(std::string name) {
    step_ = std::move(name);
}

void PassRecords::keep(std::filesystem::path copy) {
    copy_ = std::move(copy);
}

void PassRecords::verifyPassed() {
    verifyPassed_ = true;
}

void PassRecords::end(bool passed, const std::vector<std::string>& shown,
                      std::chrono::milliseconds tick, RunLogLine line) {
    // A copy that cannot be marked done stays, and the log names it.
    if (passed && verifyPassed_ && copy_ && MarkRecoveryCopyDone(*copy_))
        copy_.reset();
    line.start = start_;
    line.duration = tick - startTick_;
    line.result = passed ? kPassSucceeded : step_;
    for (std::size_t i = 0; !passed && i < shown.size(); ++i)
        line.result += (i == 0 ? ": " : " ") + shown[i];
    if (copy_) {
        const auto relative = copy_->lexically_relative(workingFolder_);
        line.recoveryFile = (relative.empty() ? *copy_ : relative).generic_string();
    }
    // The line is on the disk before anything is shown, so that a message that cannot be shown
    // does not cost the record.
    const auto appended = AppendRunLog(workingFolder_, line);
    if (!passed && copy_)
        sink_.message(MessageOf(RecoveryMessage::CopyKept, {copy_->string()}));
    if (!appended && !logRefused_) {
        logRefused_ = true;
        sink_.message(appended.message());
    }
}

} // namespace tindrel
