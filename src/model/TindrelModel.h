#pragma once

#include "image/BurnImage.h"
#include "params/ParameterState.h"
#include "sources/SensorFileChoice.h"
#include "timing/TimingTableDocument.h"
#include "tools/FlashModels.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace tindrel {

// The four step flags the burn reads, in the order ERASE, CHECK, PROG, VERIFY.
struct StepFlags {
    int erase = 1;
    int check = 1;
    int prog = 1;
    int verify = 1;
};

// The choices the main window keeps for the burn; a run takes its options from them when it
// starts.
struct BurnChoices {
    StepFlags steps;
    int flashTypeValue = 0;
    bool separateSourcesMode = false;
    bool aioTargetFlag = false;
    std::string chipNumber;
    bool forceCpuRate = false;
    // The flash found by the last Erase SF or Get SF Type.
    std::optional<FlashIdentity> flashIdentity;
};

// What the program holds between user actions: the burn image, the parameter state, the timing
// table document and the window's choices.
struct ModelState {
    std::unique_ptr<BurnImage> image;
    ParameterState parameters;
    // Exists for the timing-table backends only, from start-up to the end of the program.
    std::unique_ptr<TimingTableDocument> timingDocument;
    // The sensor table file the burn loads when the sensor "File:" radio is selected.
    SensorFileChoice sensorFile;
    BurnChoices choices;
};

// The program's state, owned by the application; the main window and the burn run hold
// references to it.
//
// Threading rule: between runs the window thread alone reads and changes the state, through
// edit() and view(). beginRun(), called on the window thread, hands the state to the run: from
// then until the run's RunAccess is destroyed (on whichever thread) edit() and view() give
// nothing, so no window handler can change or read what the run works on; the run reads the
// window's choices from the options the window built before it began. Ending the run publishes
// the run's changes to the window thread (release/acquire on runInProgress_).
class TindrelModel {
    // Only the model makes a RunAccess.
    struct Key {
        explicit Key() = default;
    };

public:
    // A run's hold on the model: the state to work on.
    // Moving it to the worker thread is how the run changes threads; destroying it ends the run.
    class RunAccess {
    public:
        RunAccess(TindrelModel& model, Key);
        RunAccess(RunAccess&& other) noexcept;
        RunAccess& operator=(RunAccess&&) = delete;
        RunAccess(const RunAccess&) = delete;
        RunAccess& operator=(const RunAccess&) = delete;
        ~RunAccess();

        ModelState& state() { return model_->state_; }

    private:
        TindrelModel* model_;
    };

    TindrelModel() = default;
    TindrelModel(const TindrelModel&) = delete;
    TindrelModel& operator=(const TindrelModel&) = delete;

    // Window thread. Nothing while a run is in progress.
    ModelState* edit();
    const ModelState* view() const;
    bool runInProgress() const { return runInProgress_.load(std::memory_order_acquire); }

    // Window thread. Nothing when a run is in progress already.
    std::optional<RunAccess> beginRun();

private:
    ModelState state_;
    std::atomic<bool> runInProgress_ = false;
};

} // namespace tindrel
