/*
 * Emulates the serial flash master: register writes select and release the part, start transfers
 * and, at release, run the frame's command against the NorFlash. Bytes sent and received build up
 * in frame_, which answerByte reads for replies and execute reads at release before the frame is
 * appended to frames_. Erases and status writes add to busy_, which takeBusyTime hands out and
 * clears.
 */
#include "device/sim/FlashCommandPort.h"

#include <utility>

namespace tindrel {
namespace {

namespace command {
constexpr std::uint8_t WriteStatus = 0x01;
constexpr std::uint8_t WriteDisable = 0x04;
constexpr std::uint8_t ReadStatus = 0x05;
constexpr std::uint8_t WriteEnable = 0x06;
constexpr std::uint8_t EnableStatusWrite = 0x50;
} // namespace command

// An idle bus line reads as all ones.
constexpr std::uint8_t kNoAnswer = 0xFF;

} // namespace

FlashCommandPort::FlashCommandPort(const FlashChip& chip, NorFlash& flash,
                                   const TimingModel& timing, bool eraseFails)
    : chip_(chip), flash_(flash), timing_(timing), eraseFails_(eraseFails) {}

void FlashCommandPort::write(std::uint16_t address, std::uint8_t value) {
    if (!Owns(address))
        return;
    // The value is stored even when it triggers an action, so a read gives back the last write,
    // unless a later transfer overwrites 0x1083.
    reg(address) = value;
    switch (address) {
    case flash_port::Mode:
        if (value == 0)
            release();
        break;
    case flash_port::ChipSelect:
        // Writing 0 selects the part; any other value releases it and runs the frame.
        if (value == 0)
            select();
        else
            release();
        break;
    case flash_port::SendByte:
        next_ = Transfer::Send;
        break;
    case flash_port::ReceivedByte:
        next_ = Transfer::Receive;
        break;
    case flash_port::Start:
        if (value != 0)
            transfer();
        break;
    default:
        break;
    }
}

std::uint8_t FlashCommandPort::read(std::uint16_t address) const {
    return Owns(address) ? registers_[address - flash_port::First] : 0;
}

std::chrono::microseconds FlashCommandPort::takeBusyTime() {
    return std::exchange(busy_, std::chrono::microseconds{0});
}

std::uint8_t FlashCommandPort::status() const {
    auto status = flash_.status();
    if (writeEnabled_)
        status |= flash_status::WriteEnabled;
    if (busy_.count() > 0)
        status |= flash_status::Busy;
    return status;
}

void FlashCommandPort::select() {
    // Selecting needs the mode register set; repeating a select while selected keeps the current
    // frame.
    if (reg(flash_port::Mode) == 0 || selected_)
        return;
    selected_ = true;
    frame_ = {};
}

void FlashCommandPort::release() {
    if (!selected_)
        return;
    selected_ = false;
    execute(frame_);
    frames_.push_back(std::move(frame_));
    frame_ = {};
}

void FlashCommandPort::transfer() {
    auto& received = reg(flash_port::ReceivedByte);
    if (!selected_) {
        received = kNoAnswer;
        return;
    }
    if (next_ == Transfer::Send) {
        frame_.sent.push_back(reg(flash_port::SendByte));
        received = kNoAnswer;
        return;
    }
    // The index counts receives only: after the identification command of a part with a three-byte
    // answer, three receives give bytes 0, 1 and 2, and a fourth gives 0xFF.
    received = answerByte(frame_.received.size());
    frame_.received.push_back(received);
}

std::uint8_t FlashCommandPort::answerByte(std::size_t index) const {
    if (frame_.sent.empty())
        return kNoAnswer;
    auto command = frame_.sent.front();
    if (command == command::ReadStatus)
        return status();
    auto answer = chip_.answerTo(command);
    if (index >= answer.size())
        return kNoAnswer;
    return answer[index];
}

void FlashCommandPort::execute(const FlashFrame& frame) {
    // Every release, even of an empty frame, consumes the 0x50 permission, so it covers only the
    // next frame.
    bool statusWriteEnabled = std::exchange(statusWriteEnabled_, false);
    if (frame.sent.empty())
        return;
    auto command = frame.sent.front();
    // Commands with extra bytes are ignored, except the two-byte status write.
    bool single = frame.sent.size() == 1;
    if (command == command::WriteEnable && single) {
        writeEnabled_ = true;
    } else if (command == command::WriteDisable && single) {
        writeEnabled_ = false;
    } else if (command == command::EnableStatusWrite && single) {
        statusWriteEnabled_ = true;
    } else if (command == command::WriteStatus && frame.sent.size() == 2) {
        if (writeEnabled_ || statusWriteEnabled) {
            flash_.writeStatus(frame.sent[1]);
            busy_ += timing_.statusWrite;
        }
        // Write enable is cleared after a status write whether or not the write was allowed.
        writeEnabled_ = false;
    } else if (chip_.erasesWith(command) && single && writeEnabled_) {
        // With an erase fault the busy time is still charged and write enable cleared, so only the
        // contents show the failure; a protected array also ignores the erase.
        if (!eraseFails_)
            flash_.erase(0, flash_.bytes().size());
        busy_ += timing_.chipErase;
        writeEnabled_ = false;
    }
}

} // namespace tindrel
