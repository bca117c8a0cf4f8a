#pragma once

#include "common/Result.h"
#include "device/SharedObject.h"
#include "device/TindrelDevice.h"
#include "device/TindrelLib.h"

#include <memory>
#include <string>
#include <vector>

namespace tindrel {

// The addresses of the device-access functions in a maker's shared object.
struct DeviceFunctions {
    decltype(&::Initialize_DriverInterface) Initialize_DriverInterface = nullptr;
    decltype(&::UnInitialize_DriverInterface) UnInitialize_DriverInterface = nullptr;
    decltype(&::GetRomVersion) GetRomVersion = nullptr;
    decltype(&::ProbeMem) ProbeMem = nullptr;
    decltype(&::ReqToDriver) ReqToDriver = nullptr;
    decltype(&::GetBypassLength) GetBypassLength = nullptr;
    decltype(&::SetWriteProtect) SetWriteProtect = nullptr;
    decltype(&::EraseSF) EraseSF = nullptr;
    decltype(&::SectorEraseSF) SectorEraseSF = nullptr;
    decltype(&::GetFlashType) GetFlashType = nullptr;
    decltype(&::SetFlashType) SetFlashType = nullptr;
    decltype(&::PullCpuRate) PullCpuRate = nullptr;
    decltype(&::ResetDevice) ResetDevice = nullptr;
    decltype(&::IsNewSensorTable) IsNewSensorTable = nullptr;
    decltype(&::ProcReadFromASIC) ProcReadFromASIC = nullptr;
    decltype(&::ProcWriteToASIC) ProcWriteToASIC = nullptr;
    decltype(&::SF_WaitReady) SF_WaitReady = nullptr;
    decltype(&::SF_CMDread_Status) SF_CMDread_Status = nullptr;
};

// One device-access function and whether a shared object exports it.
struct FunctionPresence {
    std::string name;
    bool found = false;
};

// Every device-access function, in the header's order, looked up in the object.
std::vector<FunctionPresence> ListDeviceFunctions(const SharedObject& object);

// The device-access library of a maker's shared object (TindrelDevice.h). Results outside the
// documented range are the nearest failure: a ROM version read that leaves the tag empty and a
// storage kind above EEPROM fail, a flash type other than 0, SST or PMC reads as 0.
class SharedObjectLibrary final : public TindrelLib {
public:
    // Refuses a file that cannot be loaded or lacks a function; the message names the file and
    // every function it lacks. Calls nothing in the library.
    static Result<std::unique_ptr<SharedObjectLibrary>> load(const std::filesystem::path& file);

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

    const std::filesystem::path& file() const { return object_.file(); }

private:
    SharedObjectLibrary(SharedObject object, const DeviceFunctions& functions);

    SharedObject object_;
    DeviceFunctions functions_;
};

} // namespace tindrel
