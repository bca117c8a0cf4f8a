#pragma once

#include "device/TindrelLib.h"
#include "device/sim/CameraProfile.h"
#include "device/sim/Eeprom.h"
#include "device/sim/FlashCommandPort.h"
#include "device/sim/LibraryCall.h"
#include "device/sim/NorFlash.h"
#include "device/sim/Timing.h"

#include <map>
#include <span>
#include <vector>

namespace tindrel {

// The storage contents of a virtual camera.
struct CameraImages {
    std::vector<std::uint8_t> flash;  // kFlashSize bytes
    std::vector<std::uint8_t> eeprom; // the profile's EEPROM size
    std::vector<std::uint8_t> rom;    // kRomSize bytes
};

// Erased flash and EEPROM, and the default ROM contents.
CameraImages BlankImages(const CameraProfile& profile);
// The chip's ROM when no image is given: each byte is its address's low byte XOR high byte.
std::vector<std::uint8_t> DefaultRomImage();

// A camera in memory behind the device-access library. The camera has both a serial flash and an
// EEPROM; the profile's memory kind is what ProbeMem reports. Programs and erases of a
// write-protected flash are accepted but do not take effect, as on a real part.
// SetWriteProtect(false) hands out the status register in the 16-bit word and clears its
// block-protect bits; SetWriteProtect(true) writes the word's low byte back unless the word is
// still 0xFFFF. The protection byte is only recorded.
//
// Every call is recorded in calls(), also one that fails; calls other than
// Initialize_DriverInterface fail while the camera is not open. A failing call returns the
// interface's failure (false, 0, -1 from Initialize_DriverInterface) and has no other effect:
// outputs, storage and registers stay as they were.
//
// The call faults count the calls from 1 in the order they reach this object, over its whole
// life: Initialize_DriverInterface counts, and so does every call that fails. fail-nth@N fails
// call N only; disconnect@N fails call N and every later one, as a pulled cable: the camera is
// no longer open and opening it again reports -1; throw-nth@N throws SimError from call N. The
// plugged library builds its camera anew at each open, so there the count starts again with each
// action's Initialize_DriverInterface.
class SimulatedCamera final : public TindrelLib {
public:
    // Throws SimError when the images do not fit the profile or its flash chip is unknown.
    SimulatedCamera(CameraProfile profile, CameraImages images, Waiter& waiter);
    // Never waits, whatever timing the profile names.
    SimulatedCamera(CameraProfile profile, CameraImages images);
    SimulatedCamera(const SimulatedCamera&) = delete;
    SimulatedCamera& operator=(const SimulatedCamera&) = delete;

    int Initialize_DriverInterface() override;
    bool UnInitialize_DriverInterface() override;
    bool GetRomVersion(RomVersionBytes& version) override;
    bool ProbeMem(std::uint8_t& kind) override;
    bool ReqToDriver(std::uint8_t requestCode, std::uint32_t address,
                     std::span<std::uint8_t> buffer) override;
    bool GetBypassLength(std::uint32_t& length) override;
    bool SetWriteProtect(bool protect, std::uint16_t& status, std::uint8_t& protection) override;
    bool EraseSF() override;
    bool SectorEraseSF(int sector) override;
    int GetFlashType() override;
    void SetFlashType(int code) override;
    bool PullCpuRate(bool raise) override;
    int ResetDevice() override;
    bool IsNewSensorTable() override;
    bool ProcReadFromASIC(std::uint16_t reg, std::uint8_t& value) override;
    bool ProcWriteToASIC(std::uint16_t reg, std::uint8_t value) override;
    bool SF_WaitReady() override;
    bool SF_CMDread_Status(std::uint8_t& status) override;

    bool isOpen() const { return open_; }
    // The profile with the flash status register as it is now (it is non-volatile).
    CameraProfile currentProfile() const;
    std::span<const std::uint8_t> flash() const { return flash_.bytes(); }
    std::span<const std::uint8_t> eeprom() const { return eeprom_.bytes(); }
    std::span<const std::uint8_t> rom() const { return rom_; }
    std::uint8_t flashStatus() const { return flash_.status(); }
    const std::vector<LibraryCall>& calls() const { return calls_; }
    // Tells observer of every later call as it arrives (nullptr: nobody); the observer must
    // outlive the camera or be taken away first.
    void observeCalls(CallObserver* observer) { observer_ = observer; }
    const std::vector<FlashFrame>& flashFrames() const { return port_.frames(); }

private:
    SimulatedCamera(CameraProfile profile, CameraImages images, Waiter* waiter);
    // Records the call and spends one control transfer; false when a call fault fails it.
    bool record(const char* function, std::vector<std::int64_t> arguments);
    // record(), and the camera is open.
    bool enter(const char* function, std::vector<std::int64_t> arguments);
    bool transfer(std::uint8_t requestCode, std::uint32_t address, std::span<std::uint8_t> buffer);
    void flipBits(std::uint32_t address, std::span<std::uint8_t> buffer) const;
    void wait(std::chrono::microseconds duration);
    bool writeFlash(std::uint32_t address, std::span<const std::uint8_t> data);
    bool writeEeprom(std::uint32_t address, std::span<const std::uint8_t> data);
    bool readRange(std::span<const std::uint8_t> from, std::uint32_t address,
                   std::span<std::uint8_t> to);

    CameraProfile profile_;
    const FlashChip& chip_;
    TimingModel timing_;
    NoWait noWait_;
    Waiter& waiter_;
    NorFlash flash_;
    Eeprom eeprom_;
    std::vector<std::uint8_t> rom_;
    FlashCommandPort port_;
    std::map<std::uint16_t, std::uint8_t> registers_;
    std::vector<LibraryCall> calls_;
    bool open_ = false;
    bool disconnected_ = false;
    int flashType_ = 0;
    CallObserver* observer_ = nullptr;
};

} // namespace tindrel
