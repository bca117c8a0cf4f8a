#pragma once

#include <chrono>
#include <cstddef>

namespace tindrel {

// How the simulated camera spends the time a real one takes. Tests use NoWait; the GUI sleeps.
class Waiter {
public:
    virtual ~Waiter() = default;
    virtual void wait(std::chrono::microseconds duration) = 0;
};

class NoWait final : public Waiter {
public:
    void wait(std::chrono::microseconds) override {}
};

class SleepingWaiter final : public Waiter {
public:
    void wait(std::chrono::microseconds duration) override;
};

enum class SimTiming { Instant, Realistic };

// Durations of a camera with a small serial flash behind a full-speed USB bridge; all zero for
// instant timing.
struct TimingModel {
    std::chrono::microseconds perCall{0}; // one control transfer of a library call
    std::chrono::microseconds perByte{0}; // payload of a storage or ROM request
    std::chrono::microseconds pageProgram{0};
    std::chrono::microseconds sectorErase{0};
    std::chrono::microseconds chipErase{0};
    std::chrono::microseconds statusWrite{0};
    std::chrono::microseconds eepromPageWrite{0};

    std::chrono::microseconds transfer(std::size_t bytes) const {
        return perCall + perByte * static_cast<long long>(bytes);
    }
};

constexpr std::size_t kFlashPageSize = 256;
constexpr std::size_t kEepromPageSize = 16;

TimingModel TimingModelFor(SimTiming timing);

} // namespace tindrel
