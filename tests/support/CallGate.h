#pragma once

#include "device/sim/LibraryCall.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace tindrel::test {

// Holds the thread that makes the first matching library call, inside the call, until released:
// a test stops a run at a chosen moment from the camera's side and looks at the program, without
// any sleep. The run's thread waits; whoever waits for reached() is told at once.
class CallGate : public CallObserver {
public:
    explicit CallGate(std::function<bool(const LibraryCall&)> matches)
        : matches_(std::move(matches)) {}
    explicit CallGate(std::string function)
        : CallGate([function](const LibraryCall& call) { return call.function == function; }) {}

    void received(const LibraryCall& call) override {
        if (!matches_(call))
            return;
        std::unique_lock lock(mutex_);
        if (reached_)
            return;
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
    }
    bool reached() {
        std::lock_guard lock(mutex_);
        return reached_;
    }
    void waitReached() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return reached_; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    const std::function<bool(const LibraryCall&)> matches_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool released_ = false;
};

} // namespace tindrel::test
