/*
 * Drives the flash command registers one byte at a time through the library's ASIC register read
 * and write calls. A frame selects the chip by writing 0 to ChipSelect, clocks bytes out and in,
 * and releases it by writing 1. Every byte goes through transfer, which starts it and waits on
 * SF_WaitReady before returning.
 */
#include "tools/SerialFlashPort.h"

namespace tindrel {

void SerialFlashPort::write(std::uint16_t reg, std::uint8_t value) {
    lib_.ProcWriteToASIC(reg, value);
}

std::uint8_t SerialFlashPort::read(std::uint16_t reg) {
    std::uint8_t value = 0;
    // The result is whatever the call left in value, which starts at 0.
    lib_.ProcReadFromASIC(reg, value);
    return value;
}

void SerialFlashPort::setAccessMode(bool on) {
    write(flash_reg::AccessMode, on ? 1 : 0);
}

void SerialFlashPort::select() {
    write(flash_reg::ChipSelect, 0);
}

void SerialFlashPort::release() {
    write(flash_reg::ChipSelect, 1);
}

void SerialFlashPort::transfer(std::uint8_t startValue) {
    write(flash_reg::StartTransfer, startValue);
    lib_.SF_WaitReady();
}

void SerialFlashPort::send(std::uint8_t b) {
    sendOnly(b);
    read(flash_reg::ReceivedByte);
}

void SerialFlashPort::sendOnly(std::uint8_t b) {
    write(flash_reg::SendByte, b);
    transfer(1);
}

std::uint8_t SerialFlashPort::receive(std::uint8_t startValue) {
    write(flash_reg::ReceivedByte, 0);
    transfer(startValue);
    return read(flash_reg::ReceivedByte);
}

std::vector<std::uint8_t> SerialFlashPort::frame(std::initializer_list<std::uint8_t> command,
                                                 std::size_t answerCount) {
    select();
    for (std::uint8_t b : command)
        send(b);
    std::vector<std::uint8_t> answer;
    answer.reserve(answerCount);
    // Each answer byte is one receive with the default start value 1.
    for (std::size_t i = 0; i < answerCount; ++i)
        answer.push_back(receive());
    release();
    return answer;
}

void SerialFlashPort::eraseFrame(const std::vector<std::uint8_t>& bytes) {
    select();
    for (std::uint8_t b : bytes)
        sendOnly(b);
    release();
}

} // namespace tindrel
