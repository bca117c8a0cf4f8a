#pragma once

#include "device/DeviceLease.h"

#include <array>
#include <cstdint>
#include <span>

namespace tindrel {

constexpr std::size_t kRomVersionSize = 8;
using RomVersionBytes = std::array<std::uint8_t, kRomVersionSize>;

// Request codes of ReqToDriver.
namespace request {
constexpr std::uint8_t WriteSerialFlash = 6;
constexpr std::uint8_t ReadSerialFlash = 7;
constexpr std::uint8_t ReadRom = 9;
constexpr std::uint8_t WriteEeprom = 12;
constexpr std::uint8_t ReadEeprom = 13;
} // namespace request

// Results of Initialize_DriverInterface below 1.
namespace open_result {
constexpr int NoDevice = -1;
constexpr int UnknownBackend = -2;
constexpr int IspDriverMode = 1;
constexpr int DefaultDriverMode = 2;
} // namespace open_result

// Flash type codes of GetFlashType / SetFlashType.
namespace flash_type {
constexpr int Sst = 3;
constexpr int Pmc = 8;
} // namespace flash_type

// The maker's device-access library. Every user action opens it with Initialize_DriverInterface
// and closes it with UnInitialize_DriverInterface; the methods keep the library's own names.
class TindrelLib {
public:
    virtual ~TindrelLib() = default;

    // 1 or more: open (1 and 2 name the driver mode); -1 no device; -2 unknown backend;
    // any other value below 1: the camera failed to initialise.
    virtual int Initialize_DriverInterface() = 0;
    // False when the device could not be closed cleanly: what the action changed may be lost.
    [[nodiscard]] virtual bool UnInitialize_DriverInterface() = 0;
    virtual bool GetRomVersion(RomVersionBytes& version) = 0;
    // kind: 0 no storage, 1 serial flash, 2 EEPROM.
    virtual bool ProbeMem(std::uint8_t& kind) = 0;
    // True when exactly buffer.size() bytes moved at address.
    virtual bool ReqToDriver(std::uint8_t requestCode, std::uint32_t address,
                             std::span<std::uint8_t> buffer) = 0;
    virtual bool GetBypassLength(std::uint32_t& length) = 0;
    // protect false lifts the protection, true restores it; the restoring call gets the same
    // two variables the lifting call filled.
    virtual bool SetWriteProtect(bool protect, std::uint16_t& status, std::uint8_t& protection) = 0;
    virtual bool EraseSF() = 0;
    virtual bool SectorEraseSF(int sector) = 0;
    virtual int GetFlashType() = 0;
    virtual void SetFlashType(int code) = 0;
    virtual bool PullCpuRate(bool raise) = 0;
    // 0 failed, 1 the camera must be re-plugged, other: done.
    virtual int ResetDevice() = 0;
    virtual bool IsNewSensorTable() = 0;
    virtual bool ProcReadFromASIC(std::uint16_t reg, std::uint8_t& value) = 0;
    virtual bool ProcWriteToASIC(std::uint16_t reg, std::uint8_t value) = 0;
    virtual bool SF_WaitReady() = 0;
    virtual bool SF_CMDread_Status(std::uint8_t& status) = 0;

    // Who may call the library now (DeviceConnection takes it).
    DeviceLease& lease() { return lease_; }

private:
    DeviceLease lease_;
};

} // namespace tindrel
