#pragma once

#include "device/sim/FlashChips.h"
#include "device/sim/NorFlash.h"
#include "device/sim/Timing.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace tindrel {

// What passed on the flash bus between one chip select and its release.
struct FlashFrame {
    std::vector<std::uint8_t> sent;
    std::vector<std::uint8_t> received;

    bool operator==(const FlashFrame&) const = default;
};

// Registers of the chip's serial flash master.
namespace flash_port {
constexpr std::uint16_t First = 0x1080;
constexpr std::uint16_t Last = 0x1093;
constexpr std::uint16_t Mode = 0x1080;
constexpr std::uint16_t Start = 0x1081;
constexpr std::uint16_t SendByte = 0x1082;
constexpr std::uint16_t ReceivedByte = 0x1083;
constexpr std::uint16_t ChipSelect = 0x1091;
} // namespace flash_port

// The serial flash master behind registers 0x1080..0x1093 and the flash part on its bus.
// Writing 1 to the mode register hands the bus to the port, 0 hands it back and so also releases
// the chip select. A byte written to 0x1082 makes the next started transfer send it; writing
// 0x1083 makes the next one receive into 0x1083. The part answers the status read (0x05), its
// identification command, write enable (0x06) and disable (0x04), the status write (0x01, after
// 0x06 or 0x50) and its chip erase commands (after 0x06); commands take effect at the release.
class FlashCommandPort {
public:
    FlashCommandPort(const FlashChip& chip, NorFlash& flash, const TimingModel& timing,
                     bool eraseFails);

    static bool Owns(std::uint16_t reg) {
        return reg >= flash_port::First && reg <= flash_port::Last;
    }

    void write(std::uint16_t reg, std::uint8_t value);
    std::uint8_t read(std::uint16_t reg) const;
    // The time the part still needs for the erase or status write last started; resets it.
    std::chrono::microseconds takeBusyTime();
    // The status register as the part answers 0x05.
    std::uint8_t status() const;
    const std::vector<FlashFrame>& frames() const { return frames_; }

private:
    enum class Transfer { Send, Receive };

    std::uint8_t& reg(std::uint16_t address) { return registers_[address - flash_port::First]; }
    void select();
    void release();
    void transfer();
    std::uint8_t answerByte(std::size_t index) const;
    void execute(const FlashFrame& frame);

    const FlashChip& chip_;
    NorFlash& flash_;
    const TimingModel& timing_;
    bool eraseFails_;
    std::array<std::uint8_t, flash_port::Last - flash_port::First + 1> registers_{};
    Transfer next_ = Transfer::Send;
    bool selected_ = false;
    bool writeEnabled_ = false;
    bool statusWriteEnabled_ = false;
    FlashFrame frame_;
    std::vector<FlashFrame> frames_;
    std::chrono::microseconds busy_{0};
};

} // namespace tindrel
