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
    saved_.reset();
    used_.reset();
    written_ = false;
}

void PassRecords::enterStep(std::string name) {
    step_ = std::move(name);
}

void PassRecords::saved(RecoveryHold copy) {
    saved_.emplace(std::move(copy));
}

void PassRecords::used(RecoveryHold copy) {
    used_.emplace(std::move(copy));
}

void PassRecords::writing() {
    written_ = true;
}

bool PassRecords::mark(const Result<void>& marked) {
    if (!marked)
        sink_.message(marked.message());
    return marked.ok();
}

void PassRecords::end(bool passed, const std::vector<std::string>& shown,
                      std::chrono::milliseconds tick, RunLogLine line) {
    std::optional<std::filesystem::path> named;
    if (passed) {
        // A copy that cannot be marked done stays, and the log names it.
        for (const auto* copy : {&saved_, &used_}) {
            if (*copy && !mark(MarkRecoveryCopyDone((*copy)->file())))
                named = (*copy)->file();
        }
    } else {
        if (saved_)
            (void)mark(written_ ? MarkRecoveryCopyFailed(saved_->file())
                                : MarkRecoveryCopyDone(saved_->file()));
        if (used_)
            named = used_->file();
        else if (saved_ && written_)
            named = saved_->file();
    }
    saved_.reset();
    used_.reset();
    line.start = start_;
    line.duration = tick - startTick_;
    line.result = passed ? kPassSucceeded : step_;
    for (std::size_t i = 0; !passed && i < shown.size(); ++i)
        line.result += (i == 0 ? ": " : " ") + shown[i];
    if (named) {
        const auto relative = named->lexically_relative(workingFolder_);
        line.recoveryFile = (relative.empty() ? *named : relative).generic_string();
    }
    // The line is on the disk before anything is shown, so that a message that cannot be shown
    // does not cost the record.
    const auto appended = AppendRunLog(workingFolder_, line);
    if (!passed && named)
        sink_.message(MessageOf(RecoveryMessage::CopyKept, {named->string()}));
    if (!appended && !logRefused_) {
        logRefused_ = true;
        sink_.message(appended.message());
    }
}

} // namespace tindrel
