/*
 * Builds a camera in memory from a profile and storage images and answers the device-access calls
 * against it. Every public call first passes through enter(), which goes through record():
 * record() logs the call, tells the observer, spends the per-call time and applies the profile's
 * call-counting faults; enter() also requires the camera to be open. Storage requests then go
 * through transfer() to the flash, EEPROM or ROM, and each step spends the time the timing model
 * gives it. Register accesses go either to the flash command port or to a plain register map, and
 * the flash status register survives into currentProfile().
 */
#include "device/sim/SimulatedCamera.h"

#include "device/sim/SimError.h"

#include <algorithm>

namespace tindrel {
namespace {

// The flash is split into this many equal sectors; SectorEraseSF accepts 0 to 15 only.
constexpr int kSectorCount = 16;
// The bit a flip@ADDR fault turns over in the byte it hands out.
constexpr std::uint8_t kFlippedBit = 0x01;
constexpr std::size_t kSectorSize = kFlashSize / kSectorCount;

// Throws SimError for a chip name the chip table does not know, so a camera never exists without a
// chip.
const FlashChip& chipNamed(const std::string& name) {
    const auto* chip = FindFlashChip(name);
    if (!chip)
        throw SimError("unknown flash chip \"" + name + "\"");
    return *chip;
}

void checkSize(const std::vector<std::uint8_t>& image, std::size_t size, const char* what) {
    if (image.size() != size)
        throw SimError(std::string(what) + " image holds " + std::to_string(image.size()) +
                       " bytes instead of " + std::to_string(size));
}

// Checks every image and hands out the flash image; the others stay for the later members.
std::vector<std::uint8_t> takeFlashImage(CameraImages& images, const CameraProfile& profile) {
    checkSize(images.flash, kFlashSize, "flash");
    checkSize(images.eeprom, profile.eepromSize, "EEPROM");
    checkSize(images.rom, kRomSize, "ROM");
    return std::move(images.flash);
}

// Gathers the addresses of every stuck-at fault; NorFlash receives them at construction.
std::vector<std::uint32_t> stuckAddresses(const CameraProfile& profile) {
    std::vector<std::uint32_t> addresses;
    for (const auto& fault : profile.faults) {
        if (fault.kind == FaultKind::StuckAt)
            addresses.push_back(fault.at);
    }
    return addresses;
}

// Written as length <= size - address so that address + length cannot overflow; the address < size
// test also keeps the subtraction from wrapping. An empty range at address == size fails. Example:
// size 16, address 12, length 4 passes; address 12, length 5 fails.
bool fits(std::size_t size, std::uint32_t address, std::size_t length) {
    return address < size && length <= size - address;
}

// Pages of pageSize touched by [address, address + length).
std::int64_t pagesTouched(std::uint32_t address, std::size_t length, std::size_t pageSize) {
    // An empty range touches no page, so it costs no program or page-write time.
    if (length == 0)
        return 0;
    // Example: address 250, length 10, page size 256 gives 259/256 - 250/256 + 1 = 1 - 0 + 1 = 2
    // pages.
    return static_cast<std::int64_t>((address + length - 1) / pageSize - address / pageSize + 1);
}

bool isRead(std::uint8_t requestCode) {
    return requestCode == request::ReadSerialFlash || requestCode == request::ReadRom ||
           requestCode == request::ReadEeprom;
}

} // namespace

CameraImages BlankImages(const CameraProfile& profile) {
    return {std::vector<std::uint8_t>(kFlashSize, 0xFF),
            std::vector<std::uint8_t>(profile.eepromSize, 0xFF), DefaultRomImage()};
}

std::vector<std::uint8_t> DefaultRomImage() {
    std::vector<std::uint8_t> rom(kRomSize);
    for (std::size_t address = 0; address < rom.size(); ++address)
        rom[address] = static_cast<std::uint8_t>((address ^ (address >> 8)) & 0xFF);
    return rom;
}

SimulatedCamera::SimulatedCamera(CameraProfile profile, CameraImages images, Waiter& waiter)
    : SimulatedCamera(std::move(profile), std::move(images), &waiter) {}

SimulatedCamera::SimulatedCamera(CameraProfile profile, CameraImages images)
    : SimulatedCamera(std::move(profile), std::move(images), nullptr) {}

// Without a waiter the camera waits on its own noWait_. noWait_ is declared before waiter_, so it
// already exists when waiter_ is bound to it. A profile without a flash status starts the flash at
// the chip's power-up status.
SimulatedCamera::SimulatedCamera(CameraProfile profile, CameraImages images, Waiter* waiter)
    : profile_(std::move(profile)), chip_(chipNamed(profile_.flashChip)),
      timing_(TimingModelFor(profile_.timing)), waiter_(waiter ? *waiter : noWait_),
      flash_(takeFlashImage(images, profile_), profile_.flashStatus.value_or(chip_.powerUpStatus),
             stuckAddresses(profile_)),
      eeprom_(std::move(images.eeprom)), rom_(std::move(images.rom)),
      port_(chip_, flash_, timing_, profile_.hasFault(FaultKind::Erase)) {}

bool SimulatedCamera::record(const char* function, std::vector<std::int64_t> arguments) {
    // The call is logged and observed before any fault is looked at, so failing and throwing calls
    // still appear in calls().
    calls_.push_back({function, std::move(arguments)});
    if (observer_)
        observer_->received(calls_.back());
    wait(timing_.perCall);
    const auto number = calls_.size();
    for (const auto& fault : profile_.faults) {
        // The test is <= rather than ==, so from call N on every call sets disconnected_ again; it
        // is never cleared.
        if (fault.kind == FaultKind::DisconnectAt && fault.at <= number)
            disconnected_ = true;
        if (fault.kind == FaultKind::ThrowNth && fault.at == number)
            throw SimError("the library threw at call " + std::to_string(number) + " (" + function +
                           ")");
    }
    // A disconnect also closes the camera, so Initialize_DriverInterface, which needs only
    // record(), keeps failing with NoDevice.
    if (disconnected_)
        open_ = false;
    return !disconnected_ &&
           !std::any_of(profile_.faults.begin(), profile_.faults.end(), [&](const Fault& f) {
               return f.kind == FaultKind::FailNth && f.at == number;
           });
}

bool SimulatedCamera::enter(const char* function, std::vector<std::int64_t> arguments) {
    return record(function, std::move(arguments)) && open_;
}

void SimulatedCamera::wait(std::chrono::microseconds duration) {
    if (duration.count() > 0)
        waiter_.wait(duration);
}

int SimulatedCamera::Initialize_DriverInterface() {
    // A failing record() leaves open_ unchanged. On success the camera counts as open only for an
    // open result of 1 or more, yet that result is returned either way.
    if (!record("Initialize_DriverInterface", {}))
        return open_result::NoDevice;
    open_ = profile_.openResult >= 1;
    return profile_.openResult;
}

bool SimulatedCamera::UnInitialize_DriverInterface() {
    if (!enter("UnInitialize_DriverInterface", {}) || profile_.hasFault(FaultKind::Close))
        return false;
    open_ = false;
    return true;
}

bool SimulatedCamera::GetRomVersion(RomVersionBytes& version) {
    if (!enter("GetRomVersion", {}) || profile_.hasFault(FaultKind::RomVersion))
        return false;
    version = profile_.romVersion;
    return true;
}

bool SimulatedCamera::ProbeMem(std::uint8_t& kind) {
    if (!enter("ProbeMem", {}) || profile_.hasFault(FaultKind::Probe))
        return false;
    kind = static_cast<std::uint8_t>(profile_.memory);
    return true;
}

bool SimulatedCamera::ReqToDriver(std::uint8_t requestCode, std::uint32_t address,
                                  std::span<std::uint8_t> buffer) {
    if (!enter("ReqToDriver", {requestCode, address, static_cast<std::int64_t>(buffer.size())}))
        return false;
    // ROM and EEPROM reads count as reads. Every other request code, unknown ones included, is
    // checked against write faults before transfer() rejects it.
    auto failing = isRead(requestCode) ? FaultKind::ReadAt : FaultKind::WriteAt;
    if (profile_.hasFaultIn(failing, address, buffer.size()))
        return false;
    // The per-byte time is spent before the transfer, so an out-of-range request still costs it.
    wait(timing_.perByte * static_cast<std::int64_t>(buffer.size()));
    if (!transfer(requestCode, address, buffer))
        return false;
    // Flips touch only the buffer handed back, never the stored bytes. Example: a flip fault at
    // 0x100 and a read of 32 bytes at 0xF0 turns over bit 0 of buffer[0x10].
    if (isRead(requestCode))
        flipBits(address, buffer);
    return true;
}

bool SimulatedCamera::transfer(std::uint8_t requestCode, std::uint32_t address,
                               std::span<std::uint8_t> buffer) {
    switch (requestCode) {
    case request::WriteSerialFlash:
        return writeFlash(address, buffer);
    case request::ReadSerialFlash:
        return readRange(flash_.bytes(), address, buffer);
    case request::ReadRom:
        return readRange(rom_, address, buffer);
    case request::WriteEeprom:
        return writeEeprom(address, buffer);
    case request::ReadEeprom:
        return eeprom_.read(address, buffer);
    default:
        return false;
    }
}

void SimulatedCamera::flipBits(std::uint32_t address, std::span<std::uint8_t> buffer) const {
    for (const auto& fault : profile_.faults) {
        if (fault.kind == FaultKind::FlipAt && fault.at >= address &&
            fault.at - address < buffer.size())
            buffer[fault.at - address] ^= kFlippedBit;
    }
}

bool SimulatedCamera::writeFlash(std::uint32_t address, std::span<const std::uint8_t> data) {
    if (!fits(kFlashSize, address, data.size()))
        return false;
    // Program time is charged per page touched: 10 bytes across a page border cost two pageProgram
    // times.
    flash_.program(address, data);
    wait(timing_.pageProgram * pagesTouched(address, data.size(), kFlashPageSize));
    return true;
}

bool SimulatedCamera::writeEeprom(std::uint32_t address, std::span<const std::uint8_t> data) {
    if (!eeprom_.write(address, data))
        return false;
    wait(timing_.eepromPageWrite * pagesTouched(address, data.size(), kEepromPageSize));
    return true;
}

bool SimulatedCamera::readRange(std::span<const std::uint8_t> from, std::uint32_t address,
                                std::span<std::uint8_t> to) {
    if (!fits(from.size(), address, to.size()))
        return false;
    std::copy_n(from.begin() + address, to.size(), to.begin());
    return true;
}

bool SimulatedCamera::GetBypassLength(std::uint32_t& length) {
    if (!enter("GetBypassLength", {}) || profile_.hasFault(FaultKind::Bypass))
        return false;
    length = profile_.bypassLength;
    return true;
}

bool SimulatedCamera::SetWriteProtect(bool protect, std::uint16_t& status,
                                      std::uint8_t& protection) {
    if (!enter("SetWriteProtect", {protect, status, protection}))
        return false;
    // Unprotect first hands out the current status in the 16-bit word, then writes it back with
    // the block-protect bits cleared. Protect writes the word's low byte only when the caller
    // changed the word from 0xFFFF. Both branches, and the case that writes nothing, spend
    // statusWrite.
    if (!protect) {
        status = flash_.status();
        flash_.writeStatus(flash_.status() &
                           static_cast<std::uint8_t>(~flash_status::BlockProtect));
    } else if (status != 0xFFFF) {
        flash_.writeStatus(static_cast<std::uint8_t>(status & 0xFF));
    }
    wait(timing_.statusWrite);
    return true;
}

bool SimulatedCamera::EraseSF() {
    if (!enter("EraseSF", {}) || profile_.hasFault(FaultKind::Erase))
        return false;
    flash_.erase(0, kFlashSize);
    wait(timing_.chipErase);
    return true;
}

bool SimulatedCamera::SectorEraseSF(int sector) {
    // An out-of-range sector still counts as a call, because enter() runs first.
    if (!enter("SectorEraseSF", {sector}) || sector < 0 || sector >= kSectorCount ||
        profile_.hasFault(FaultKind::Erase))
        return false;
    // Example: sector 3 erases kSectorSize bytes starting at 3 * kSectorSize.
    flash_.erase(static_cast<std::uint32_t>(sector) * kSectorSize, kSectorSize);
    wait(timing_.sectorErase);
    return true;
}

int SimulatedCamera::GetFlashType() {
    // Returns 0 when the call fails, not the stored code. SetFlashType stores a code only when its
    // own call succeeds.
    return enter("GetFlashType", {}) ? flashType_ : 0;
}

void SimulatedCamera::SetFlashType(int code) {
    if (enter("SetFlashType", {code}))
        flashType_ = code;
}

bool SimulatedCamera::PullCpuRate(bool raise) {
    return enter("PullCpuRate", {raise});
}

int SimulatedCamera::ResetDevice() {
    return enter("ResetDevice", {}) ? profile_.resetResult : 0;
}

bool SimulatedCamera::IsNewSensorTable() {
    return enter("IsNewSensorTable", {}) && profile_.newSensorTable;
}

bool SimulatedCamera::ProcReadFromASIC(std::uint16_t reg, std::uint8_t& value) {
    if (!enter("ProcReadFromASIC", {reg}))
        return false;
    auto stored = registers_.find(reg);
    // Registers the flash command port owns are served by it. Any other register reads back the
    // last value written, or 0 if it was never written.
    value = FlashCommandPort::Owns(reg) ? port_.read(reg)
                                        : (stored == registers_.end() ? 0 : stored->second);
    return true;
}

bool SimulatedCamera::ProcWriteToASIC(std::uint16_t reg, std::uint8_t value) {
    if (!enter("ProcWriteToASIC", {reg, value}))
        return false;
    if (FlashCommandPort::Owns(reg))
        port_.write(reg, value);
    else
        registers_[reg] = value;
    return true;
}

bool SimulatedCamera::SF_WaitReady() {
    if (!enter("SF_WaitReady", {}))
        return false;
    // The busy time the command port reports is spent here rather than when the flash command was
    // written.
    wait(port_.takeBusyTime());
    return true;
}

bool SimulatedCamera::SF_CMDread_Status(std::uint8_t& status) {
    if (!enter("SF_CMDread_Status", {}))
        return false;
    wait(port_.takeBusyTime());
    status = port_.status();
    return true;
}

CameraProfile SimulatedCamera::currentProfile() const {
    // The copy carries the live status register, so a camera built from this profile starts with
    // the status this one has now.
    auto profile = profile_;
    profile.flashStatus = flash_.status();
    return profile;
}

} // namespace tindrel
