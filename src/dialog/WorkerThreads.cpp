/*
 * Keeps the started threads in a list beside a running count, both under one mutex, with a
 * condition variable that is notified when a worker finishes or wake is called. start joins the
 * finished threads first and then launches a new one. run executes the work, hands any failure to
 * onFailure_, marks its own entry finished and lowers the count. joinAll takes the whole list away
 * and joins it.
 */
#include "dialog/WorkerThreads.h"

#include "common/Barrier.h"

namespace tindrel {

WorkerThreads::WorkerThreads(FailureHandler onFailure, FinishedHandler onFinished)
    : onFailure_(std::move(onFailure)), onFinished_(std::move(onFinished)) {}

WorkerThreads::~WorkerThreads() {
    joinAll();
}

void WorkerThreads::start(std::function<void()> work) {
    joinFinished();
    std::lock_guard lock(mutex_);
    // The entry is added before the thread exists, and the thread gets a reference to it; the list
    // keeps that reference valid. Because the lock is held until the count goes up, a worker that
    // finishes at once still decrements after the increment.
    Worker& worker = workers_.emplace_back();
    try {
        worker.thread = std::thread([this, &worker, work = std::move(work)] { run(worker, work); });
    } catch (...) {
        // The thread could not start, so the empty entry is removed and the count is left
        // unchanged.
        workers_.pop_back();
        throw;
    }
    ++running_;
}

void WorkerThreads::run(Worker& self, const std::function<void()>& work) {
    if (const auto failure = FailureOf(work); failure && onFailure_)
        onFailure_(*failure);
    {
        // The finished mark and the count change together, so joinFinished never sees a finished
        // entry that is still counted as running. The notify comes after the unlock, and
        // onFinished_ runs only once the count is down.
        std::lock_guard done(mutex_);
        self.finished = true;
        --running_;
    }
    changed_.notify_all();
    if (onFinished_)
        onFinished_();
}

int WorkerThreads::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::size_t WorkerThreads::held() const {
    std::lock_guard lock(mutex_);
    return workers_.size();
}

void WorkerThreads::waitUntilIdleOrWoken() {
    std::unique_lock lock(mutex_);
    // Returns at once if nothing runs. Clearing woken_ means each wake releases one round of
    // waiting.
    changed_.wait(lock, [this] { return running_ == 0 || woken_; });
    woken_ = false;
}

void WorkerThreads::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    changed_.notify_all();
}

void WorkerThreads::joinFinished() {
    std::list<Worker> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            const auto next = std::next(it);
            // splice moves the node without copying the thread, and entries still running stay in
            // the list.
            if (it->finished)
                finished.splice(finished.end(), workers_, it);
            it = next;
        }
    }
    // A finished worker may still be returning from its callbacks: join waits for that.
    for (Worker& worker : finished)
        worker.thread.join();
}

void WorkerThreads::joinAll() {
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        // The list nodes keep their addresses after the swap, so a worker still finishing writes
        // its mark into the local list. The joins run unlocked, so the workers can still take the
        // mutex.
        workers.swap(workers_);
    }
    for (Worker& worker : workers)
        worker.thread.join();
}

} // namespace tindrel
