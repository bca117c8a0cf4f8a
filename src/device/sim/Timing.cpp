#include "device/sim/Timing.h"

#include <thread>

namespace tindrel {

void SleepingWaiter::wait(std::chrono::microseconds duration) {
    std::this_thread::sleep_for(duration);
}

TimingModel TimingModelFor(SimTiming timing) {
    using std::chrono::microseconds;
    if (timing == SimTiming::Instant)
        return {};
    // 64 KiB move in about a second each way; a chip erase takes a second: a burn takes seconds.
    return TimingModel{
        .perCall = microseconds{1000},
        .perByte = microseconds{15},
        .pageProgram = microseconds{1400},
        .sectorErase = microseconds{60000},
        .chipErase = microseconds{1000000},
        .statusWrite = microseconds{10000},
        .eepromPageWrite = microseconds{5000},
    };
}

} // namespace tindrel
