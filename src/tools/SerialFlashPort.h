#pragma once

#include "device/TindrelLib.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tindrel {

// The chip's serial flash master, one byte per register.
namespace flash_reg {
constexpr std::uint16_t AccessMode = 0x1080;
constexpr std::uint16_t StartTransfer = 0x1081;
constexpr std::uint16_t SendByte = 0x1082;
constexpr std::uint16_t ReceivedByte = 0x1083;
constexpr std::uint16_t StatusCommand = 0x1087;
constexpr std::uint16_t ReadCommand = 0x1088;
constexpr std::uint16_t Setting8C = 0x108C;
constexpr std::uint16_t Setting8D = 0x108D;
constexpr std::uint16_t Setting8E = 0x108E;
constexpr std::uint16_t Setting8F = 0x108F;
constexpr std::uint16_t ChipSelect = 0x1091;
constexpr std::uint16_t Setting92 = 0x1092;
constexpr std::uint16_t Setting93 = 0x1093;
constexpr std::uint16_t EraseControl = 0x1040;
} // namespace flash_reg

// Byte transfers and command frames over the flash command registers. Every started transfer is
// followed by SF_WaitReady before the port is touched again. Register results are not checked:
// a command that did not reach the flash shows up in what the flash answers or holds afterwards.
class SerialFlashPort {
public:
    explicit SerialFlashPort(TindrelLib& lib) : lib_(lib) {}

    void write(std::uint16_t reg, std::uint8_t value);
    std::uint8_t read(std::uint16_t reg);

    void setAccessMode(bool on);
    void select();
    void release();
    // Sends b and reads the received-byte register afterwards, ignoring its value.
    void send(std::uint8_t b);
    // Sends b without the trailing read (the erase sequences).
    void sendOnly(std::uint8_t b);
    // startValue 1 for an ordinary receive, 2 for the block-protect status read.
    std::uint8_t receive(std::uint8_t startValue = 1);

    // Selects the flash, sends the command bytes, receives answerCount bytes and releases it.
    std::vector<std::uint8_t> frame(std::initializer_list<std::uint8_t> command,
                                    std::size_t answerCount);
    // An erase sequence step: the bytes without trailing reads between select and release.
    void eraseFrame(const std::vector<std::uint8_t>& bytes);

private:
    void transfer(std::uint8_t startValue);

    TindrelLib& lib_;
};

} // namespace tindrel
