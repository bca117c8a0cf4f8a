/*
 * Implements the run guard of TindrelModel. While a RunAccess that has not been moved from is
 * alive, the atomic flag stays set, and edit(), view() and beginRun() give nothing.
 */
#include "model/TindrelModel.h"

#include <utility>

namespace tindrel {

ModelState* TindrelModel::edit() {
    return runInProgress() ? nullptr : &state_;
}

const ModelState* TindrelModel::view() const {
    return runInProgress() ? nullptr : &state_;
}

std::optional<TindrelModel::RunAccess> TindrelModel::beginRun() {
    if (runInProgress())
        return std::nullopt;
    return std::optional<RunAccess>(std::in_place, *this, Key{});
}

TindrelModel::RunAccess::RunAccess(TindrelModel& model, Key) : model_(&model) {
    model_->runInProgress_.store(true, std::memory_order_release);
}

// The moved-from object keeps a null model, so only the final holder clears the flag when it is
// destroyed.
TindrelModel::RunAccess::RunAccess(RunAccess&& other) noexcept
    : model_(std::exchange(other.model_, nullptr)) {}

TindrelModel::RunAccess::~RunAccess() {
    if (model_)
        model_->runInProgress_.store(false, std::memory_order_release);
}

} // namespace tindrel
