#pragma once

#include "qt/EventLoopWaiter.h"

#include <chrono>

namespace tindrel::test {

// A clock whose time has always run out: each wait of the camera only lets the pending events
// through, so a test of a camera with realistic timing never sleeps.
class RunOutClock : public WaitClock {
public:
    std::chrono::steady_clock::time_point now() override {
        at_ += std::chrono::hours(1);
        return at_;
    }

private:
    std::chrono::steady_clock::time_point at_{};
};

} // namespace tindrel::test
