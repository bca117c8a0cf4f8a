/*
 * Carries one pass at a time from begin to end and turns it into a run log line and a records
 * store row. Between those calls the worker reports the step entered, step times, the serial pool,
 * recovery copies saved or used and the first write; end settles each copy from whether the pass
 * passed and wrote, appends the line, then hands the store its row.
 */
#include "run/PassRecords.h"

#include "common/Version.h"
#include "run/RecoveryCopy.h"
#include "run/RecoveryMessages.h"

#include <cstdio>
#include <random>

namespace tindrel {
namespace {

constexpr const char* kPassSucceeded = "SUCCESS";
// The device library's name in the records when the program runs on its built-in camera.
constexpr const char* kBuiltInCamera = "simulated camera";

// 128 random bits in hex: no two passes of a line, on any station, share one.
std::string newPassId() {
    // Four draws printed as eight hex digits each make up the id.
    std::random_device random;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char word[9];
        std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(random()));
        id += word;
    }
    return id;
}

} // namespace

PassRecords::PassRecords(std::filesystem::path workingFolder, MessageSink& sink, RunRecords& store,
                         Station station)
    : workingFolder_(std::move(workingFolder)), sink_(sink), store_(store),
      station_(std::move(station)) {}

// Resets every per-pass field; the sources and logRefused_ last for the whole object.
void PassRecords::begin(WallTime start, std::chrono::milliseconds tick) {
    passId_ = newPassId();
    stepMs_ = {};
    serialPool_.clear();
    start_ = start;
    startTick_ = tick;
    step_.clear();
    // Copies still held from an earlier pass are let go here without being marked.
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

void PassRecords::stepDone(PassStep step, std::chrono::milliseconds time) {
    // at() throws on a step index beyond the step table rather than writing past it.
    stepMs_.at(static_cast<std::size_t>(step)) = time.count();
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
    // Taken before the holds are released, for the row's recovery state.
    const bool savedAny = saved_ || used_;
    if (passed) {
        // A copy that cannot be marked done stays, and the log names it.
        for (const auto* copy : {&saved_, &used_}) {
            if (*copy && !mark(MarkRecoveryCopyDone((*copy)->file())))
                named = (*copy)->file();
        }
    } else {
        // A failed pass that never wrote left the camera as it was, so its saved copy is marked
        // done; once it wrote, the copy is marked failed and named.
        if (saved_)
            (void)mark(written_ ? MarkRecoveryCopyFailed(saved_->file())
                                : MarkRecoveryCopyDone(saved_->file()));
        // The copy the backup used outranks the saved one as the copy the log and message name.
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
    // A failure's result is the step then the shown texts: step "verify" with texts A and B gives
    // "verify: A B".
    for (std::size_t i = 0; !passed && i < shown.size(); ++i)
        line.result += (i == 0 ? ": " : " ") + shown[i];
    if (named) {
        // A copy under the working folder is logged by its relative path; when no relative path
        // exists the full path is used.
        const auto relative = named->lexically_relative(workingFolder_);
        line.recoveryFile = (relative.empty() ? *named : relative).generic_string();
    }
    // The line is on the disk before anything is shown, so that a message that cannot be shown
    // does not cost the record.
    const auto appended = AppendRunLog(workingFolder_, line);
    if (!passed && named)
        sink_.message(MessageOf(RecoveryMessage::CopyKept, {named->string()}));
    // Only the first log failure over this object's life is shown; later ones stay silent.
    if (!appended && !logRefused_) {
        logRefused_ = true;
        sink_.message(appended.message());
    }
    // The recovery state is kept when a copy is named, done when copies existed but none is named,
    // and none when the pass held no copy.
    store_.keep(PassRow{.passId = passId_,
                        .start = IsoTime(line.start),
                        .durationMs = line.duration.count(),
                        .romVersion = RomVersionField(line.version),
                        .backend = std::string(BackendName(line.backend)),
                        .storage = std::string(MemoryKindName(line.storage)),
                        .serialNumber = line.serialNumber,
                        .serialPool = serialPool_,
                        .result = line.result,
                        .passed = passed,
                        .imageCrc = ImageCrcField(line.imageCrc),
                        .recoveryFile = line.recoveryFile,
                        .recoveryState = named ? "kept" : (savedAny ? "done" : "none"),
                        .host = station_.host,
                        .port = station_.port,
                        .toolVersion = kTindrelVersion,
                        .deviceLibrary = store_.deviceLibrary().empty() ? kBuiltInCamera
                                                                        : store_.deviceLibrary(),
                        .stepMs = stepMs_,
                        .sources = sources_});
}

} // namespace tindrel
