#include "run/Heartbeat.h"

namespace tindrel {

Heartbeat::Heartbeat(std::function<void()> beat, std::chrono::milliseconds period)
    : beat_(std::move(beat)), period_(period) {}

Heartbeat::~Heartbeat() {
    stop();
}

void Heartbeat::start() {
    if (thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        running_ = true;
    }
    thread_ = std::thread([this] { run(); });
}

void Heartbeat::stop() {
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    stopped_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void Heartbeat::run() {
    std::unique_lock lock(mutex_);
    while (running_) {
        lock.unlock();
        try {
            beat_();
        } catch (...) {
            // A beat that cannot be shown ends the beating, not the program; the run goes on.
            return;
        }
        lock.lock();
        stopped_.wait_for(lock, period_, [this] { return !running_; });
    }
}

} // namespace tindrel
