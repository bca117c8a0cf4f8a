#pragma once

#include "device/TindrelLib.h"
#include "device/sim/SimulatedCamera.h"
#include "device/sim/Timing.h"

#include <filesystem>
#include <memory>

namespace tindrel {

// The device-access library over the simulated bus. Each Initialize_DriverInterface opens the
// camera plugged at that moment (-1 when none is, 0 when its folder cannot be loaded);
// UnInitialize_DriverInterface writes its state back to its folder and lets it go. Every other
// call fails (false, 0) while no camera is open, so unplugging between two actions is seen as a
// real unplug by the next one. The flash type is the library's own setting: GetFlashType answers
// the type last set with SetFlashType, whichever connection set it.
class PluggedCameraLibrary final : public TindrelLib {
public:
    PluggedCameraLibrary(std::filesystem::path bus, Waiter& waiter);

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
    std::filesystem::path bus_;
    Waiter& waiter_;
    std::filesystem::path folder_;
    std::unique_ptr<SimulatedCamera> camera_;
    int flashType_ = 0;
};

} // namespace tindrel
