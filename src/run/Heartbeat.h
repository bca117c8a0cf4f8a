#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tindrel {

// Moves the progress bar on while a run lasts: from start() until stop() a thread of its own
// calls beat at once and then once per period. stop() wakes it from its wait and joins it, so
// the run's end never waits out a period. A beat that throws ends the beating. start() throws
// std::system_error when no thread can be started.
class Heartbeat {
public:
    Heartbeat(std::function<void()> beat, std::chrono::milliseconds period);
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

    void start();
    void stop();

private:
    void run();

    const std::function<void()> beat_;
    const std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    // HeartbeatRunning: set by the worker, read by the heartbeat, under the mutex.
    bool running_ = false;
    std::thread thread_;
};

} // namespace tindrel
