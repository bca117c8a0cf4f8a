#include "dialog/WorkerThreads.h"

#include <exception>

namespace tindrel {

WorkerThreads::WorkerThreads(FailureHandler onFailure, FinishedHandler onFinished)
    : onFailure_(std::move(onFailure)), onFinished_(std::move(onFinished)) {}

WorkerThreads::~WorkerThreads() {
    joinAll();
}

void WorkerThreads::start(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    ++running_;
    threads_.emplace_back([this, work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& error) {
            if (onFailure_)
                onFailure_(error.what());
        }
        {
            std::lock_guard done(mutex_);
            --running_;
        }
        changed_.notify_all();
        if (onFinished_)
            onFinished_();
    });
}

int WorkerThreads::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void WorkerThreads::waitUntilIdleOrWoken() {
    std::unique_lock lock(mutex_);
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

void WorkerThreads::joinAll() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace tindrel
