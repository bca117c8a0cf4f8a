#pragma once

#include "device/sim/Timing.h"

#include <chrono>

namespace tindrel {

// The clock an EventLoopWaiter reads. Tests give one whose time has always run out, so that each
// wait only lets the pending events through.
class WaitClock {
public:
    virtual ~WaitClock() = default;
    virtual std::chrono::steady_clock::time_point now() = 0;
};

class SteadyWaitClock final : public WaitClock {
public:
    std::chrono::steady_clock::time_point now() override {
        return std::chrono::steady_clock::now();
    }
};

// Spends the simulated camera's time the way the GUI needs it: on the window thread the events go
// on being processed until the deadline, so that the windows paint while a handler waits for the
// camera (user input is kept out by the InputGate); on any other thread, such as a burn run's
// worker, it sleeps.
class EventLoopWaiter final : public Waiter {
public:
    EventLoopWaiter() : clock_(steady_) {}
    explicit EventLoopWaiter(WaitClock& clock) : clock_(clock) {}
    EventLoopWaiter(const EventLoopWaiter&) = delete;
    EventLoopWaiter& operator=(const EventLoopWaiter&) = delete;

    void wait(std::chrono::microseconds duration) override;

private:
    SteadyWaitClock steady_;
    WaitClock& clock_;
};

} // namespace tindrel
