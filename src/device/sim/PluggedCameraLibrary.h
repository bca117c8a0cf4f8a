#pragma once

#include "device/TindrelLib.h"
#include "device/sim/SimulatedCamera.h"
#include "device/sim/Timing.h"

#include <filesystem>
#include <memory>

namespace tindrel {

// The device-access library over one port of the simulated bus. Each Initialize_DriverInterface
// opens the camera plugged into the port at that moment (-1 when none is, 0 when its folder cannot
// be loaded); UnInitialize_DriverInterface writes its state back to its folder and lets it go.
// Every call first looks at the bus: once the camera opened is no longer the one plugged
// (unplugged, or another plugged in its place) the call fails, as after a pulled cable. What the
// camera already holds then stays, as it would in a real flash: its state is written back to its
// own folder and the camera is let go, so every later call fails too until the next open. The flash
// type is the library's own setting: GetFlashType answers the type last set with SetFlashType,
// whichever connection set it; these two calls stay in the library and do not reach the camera.
class PluggedCameraLibrary final : public TindrelLib {
public:
    PluggedCameraLibrary(std::filesystem::path bus, Waiter& waiter, int port = 0);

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

private:
    // True while a camera is open and still plugged; lets it go when it is not.
    bool connected();
    // Writes the camera's state back to its folder and drops it; false when the writing failed.
    bool letGo();

    std::filesystem::path bus_;
    Waiter& waiter_;
    int port_;
    std::filesystem::path folder_;
    std::unique_ptr<SimulatedCamera> camera_;
    int flashType_ = 0;
};

} // namespace tindrel
