/*
 * A device-library double that records each call it gets as a text line and emulates a serial
 * flash chip behind the register port. ReqToDriver copies bytes out of the rom or storage vectors.
 * Writes to the chip select, send byte, received byte and start transfer registers build the
 * current frame and fetch answer bytes from the answers table. Releasing the chip stores the frame
 * and can blank storage for an erase. A started transfer stays pending until SF_WaitReady, and any
 * port access before that sets touchedBeforeReady.
 */
#include "FakeFlashCamera.h"

#include <algorithm>
#include <cstdio>

namespace tindrel::test {
namespace {

constexpr std::uint16_t kStartTransfer = 0x1081;
constexpr std::uint16_t kSendByte = 0x1082;
constexpr std::uint16_t kReceivedByte = 0x1083;
constexpr std::uint16_t kChipSelect = 0x1091;

// Formats lowercase hex without leading zeros, the form used in the recorded call lines; 4096
// gives 1000.
std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

} // namespace

// Storage starts erased at 0xFF. The rom holds i*7+3 truncated to a byte, so neighbouring bytes
// differ: the first three are 3, 10 and 17.
FakeFlashCamera::FakeFlashCamera() : storage(0x10000, 0xFF), rom(0x10000) {
    for (std::size_t i = 0; i < rom.size(); ++i)
        rom[i] = static_cast<std::uint8_t>(i * 7 + 3);
}

int FakeFlashCamera::Initialize_DriverInterface() {
    calls.push_back("Initialize");
    return openResult;
}

bool FakeFlashCamera::UnInitialize_DriverInterface() {
    calls.push_back("UnInitialize");
    return true;
}

bool FakeFlashCamera::GetRomVersion(RomVersionBytes& version) {
    calls.push_back("GetRomVersion");
    version = romVersion;
    return romVersionWorks;
}

bool FakeFlashCamera::ProbeMem(std::uint8_t& kind) {
    calls.push_back("ProbeMem");
    kind = memoryKind;
    return probeWorks;
}

bool FakeFlashCamera::ReqToDriver(std::uint8_t requestCode, std::uint32_t address,
                                  std::span<std::uint8_t> buffer) {
    // The call is recorded before any check, so rejected requests still appear in calls.
    calls.push_back("ReqToDriver " + std::to_string(requestCode) + " " + hex(address) + " " +
                    hex(static_cast<unsigned>(buffer.size())));
    std::vector<std::uint8_t>& space = requestCode == request::ReadRom ? rom : storage;
    if (!readsWork || (requestCode != request::ReadRom && requestCode != request::ReadSerialFlash))
        return false;
    // The check is done in two steps so that address plus length cannot overflow. With 0x10000
    // bytes, address 0xFFFF accepts a one-byte buffer but not a two-byte one.
    if (address > space.size() || buffer.size() > space.size() - address)
        return false;
    std::copy_n(space.begin() + address, buffer.size(), buffer.begin());
    return true;
}

bool FakeFlashCamera::GetBypassLength(std::uint32_t& length) {
    length = 0;
    return true;
}

bool FakeFlashCamera::SetWriteProtect(bool protect, std::uint16_t& statusWord,
                                      std::uint8_t& protection) {
    calls.push_back("SetWriteProtect " + std::to_string(protect) + " " + hex(statusWord) + " " +
                    hex(protection));
    return true;
}

bool FakeFlashCamera::EraseSF() {
    calls.push_back("EraseSF");
    return true;
}

bool FakeFlashCamera::SectorEraseSF(int sector) {
    calls.push_back("SectorEraseSF " + std::to_string(sector));
    return sectorEraseWorks;
}

int FakeFlashCamera::GetFlashType() {
    calls.push_back("GetFlashType");
    return flashType;
}

void FakeFlashCamera::SetFlashType(int code) {
    flashType = code;
}

bool FakeFlashCamera::PullCpuRate(bool raise) {
    calls.push_back("PullCpuRate " + std::to_string(raise));
    return true;
}

int FakeFlashCamera::ResetDevice() {
    calls.push_back("ResetDevice");
    return resetResult;
}

bool FakeFlashCamera::IsNewSensorTable() {
    return false;
}

bool FakeFlashCamera::ProcReadFromASIC(std::uint16_t reg, std::uint8_t& value) {
    touchedBeforeReady = touchedBeforeReady || transferPending_;
    // Any register other than the received byte reads as 0.
    value = reg == kReceivedByte ? receivedByte_ : 0;
    return true;
}

bool FakeFlashCamera::ProcWriteToASIC(std::uint16_t reg, std::uint8_t value) {
    touchedBeforeReady = touchedBeforeReady || transferPending_;
    writes.emplace_back(reg, value);
    // Writing 0 to chip select starts an empty frame and restarts the answer index; writing 1
    // releases the chip.
    if (reg == kChipSelect && value == 0) {
        selected = true;
        current_.clear();
        received_ = 0;
    } else if (reg == kChipSelect && value == 1) {
        releaseChip();
    } else if (reg == kSendByte) {
        pendingSend_ = value;
    } else if (reg == kReceivedByte) {
        pendingReceive_ = true;
    } else if (reg == kStartTransfer) {
        startTransfer();
    }
    return true;
}

void FakeFlashCamera::startTransfer() {
    transferPending_ = true;
    if (!selected)
        return;
    // A pending receive takes priority over a pending send. Without a selected chip, both stay
    // pending until the next start.
    if (pendingReceive_) {
        std::uint8_t answer = 0xFF;
        if (!current_.empty()) {
            // Command 0x05 answers the status on every receive. Other commands answer their table
            // bytes in order and then 0xFF, so a three-byte entry gives 0xFF on the fourth
            // receive.
            if (current_[0] == 0x05) {
                answer = status;
            } else if (auto it = answers.find(current_[0]);
                       it != answers.end() && received_ < it->second.size()) {
                answer = it->second[received_];
            }
        }
        ++received_;
        receivedByte_ = answer;
    } else if (pendingSend_) {
        current_.push_back(*pendingSend_);
    }
    pendingReceive_ = false;
    pendingSend_.reset();
}

void FakeFlashCamera::releaseChip() {
    if (!selected)
        return;
    selected = false;
    // frames.back() is still the previous frame at this point. An erase therefore needs the {0x06}
    // frame directly before a single-byte frame from eraseCommands, and any frame in between
    // prevents the blanking.
    const bool writeEnabled = !frames.empty() && frames.back() == Frame{0x06};
    if (writeEnabled && current_.size() == 1 &&
        std::ranges::find(eraseCommands, current_[0]) != eraseCommands.end())
        std::ranges::fill(storage, 0xFF);
    frames.push_back(current_);
}

bool FakeFlashCamera::SF_WaitReady() {
    transferPending_ = false;
    return true;
}

bool FakeFlashCamera::SF_CMDread_Status(std::uint8_t& statusByte) {
    calls.push_back("SF_CMDread_Status");
    statusByte = status;
    return true;
}

std::vector<FakeFlashCamera::Frame> FakeFlashCamera::eraseFrames() const {
    // If neither frame is present, the result is empty.
    const auto start = std::ranges::find_if(
        frames, [](const Frame& f) { return f == Frame{0x06} || f == Frame{0x50}; });
    return {start, frames.end()};
}

std::vector<std::pair<std::uint16_t, std::uint8_t>>
FakeFlashCamera::writesFrom(std::size_t from) const {
    // from is clamped to the record size, so a start past the end gives an empty list.
    return {writes.begin() + static_cast<std::ptrdiff_t>(std::min(from, writes.size())),
            writes.end()};
}

} // namespace tindrel::test
