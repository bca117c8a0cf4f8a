#pragma once

#include "device/sim/CameraProfile.h"
#include "device/sim/SimulatedCamera.h"
#include "support/TempFolder.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tindrel::test {

using Bytes = std::vector<std::uint8_t>;

inline CameraProfile ProfileWithChip(std::string_view chip) {
    CameraProfile profile;
    profile.flashChip = std::string(chip);
    return profile;
}

// A camera already opened, with blank storage.
inline std::unique_ptr<SimulatedCamera> OpenCamera(const CameraProfile& profile) {
    auto camera = std::make_unique<SimulatedCamera>(profile, BlankImages(profile));
    camera->Initialize_DriverInterface();
    return camera;
}

inline std::vector<Bytes> SentFrames(const SimulatedCamera& camera) {
    std::vector<Bytes> sent;
    for (const auto& frame : camera.flashFrames())
        sent.push_back(frame.sent);
    return sent;
}

// The chip's serial flash master driven register by register as its documentation describes
// it: 0x1080 hands the bus to the port (1) and back (0); 0x1091 selects the flash (0) and
// releases it (1); a byte goes out by 0x1082 <- byte, 0x1081 <- 1; a byte comes in by
// 0x1083 <- 0, 0x1081 <- 1 and a read of 0x1083; SF_WaitReady follows every started transfer.
class PortDriver {
public:
    explicit PortDriver(TindrelLib& lib) : lib_(lib) {}

    void write(std::uint16_t reg, std::uint8_t value) { lib_.ProcWriteToASIC(reg, value); }
    std::uint8_t read(std::uint16_t reg) {
        std::uint8_t value = 0;
        lib_.ProcReadFromASIC(reg, value);
        return value;
    }
    void mode(bool on) { write(0x1080, on ? 1 : 0); }
    void select() { write(0x1091, 0); }
    void release() { write(0x1091, 1); }
    void send(std::uint8_t byte) {
        write(0x1082, byte);
        start(1);
    }
    std::uint8_t receive(std::uint8_t startValue = 1) {
        write(0x1083, 0);
        start(startValue);
        return read(0x1083);
    }

    // Selects the flash, sends the bytes, receives answerLength bytes and releases it.
    Bytes frame(const Bytes& sent, std::size_t answerLength = 0) {
        select();
        for (auto byte : sent)
            send(byte);
        Bytes answer;
        for (std::size_t i = 0; i < answerLength; ++i)
            answer.push_back(receive());
        release();
        return answer;
    }
    // Frames sent in one stretch of port mode, then a status read that waits for the flash.
    void frames(const std::vector<Bytes>& sent) {
        mode(true);
        for (const auto& bytes : sent)
            frame(bytes);
        std::uint8_t status = 0;
        lib_.SF_CMDread_Status(status);
        mode(false);
    }
    // Status command 0x05 and a receive started with 2, the chip select left for the mode switch
    // to end.
    std::uint8_t blockProtectStatus() {
        mode(true);
        select();
        send(0x05);
        auto status = receive(2);
        mode(false);
        return status;
    }

private:
    void start(std::uint8_t value) {
        write(0x1081, value);
        lib_.SF_WaitReady();
    }

    TindrelLib& lib_;
};

// Records what the camera asks to wait instead of waiting.
class RecordingWaiter final : public Waiter {
public:
    void wait(std::chrono::microseconds duration) override { waits.push_back(duration); }
    std::chrono::microseconds total() const {
        std::chrono::microseconds sum{0};
        for (auto d : waits)
            sum += d;
        return sum;
    }
    std::vector<std::chrono::microseconds> waits;
};

} // namespace tindrel::test
