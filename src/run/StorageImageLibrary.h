#pragma once

#include "device/Backend.h"

#include <cstdint>
#include <span>

namespace tindrel {

// The device-access library with the camera's storage answered from an image of it: the backup
// of a pass reads through it to take the data it keeps from the storage the pass has just read
// whole, or from a recovery copy instead of a blank camera. Reads of the image's storage kind
// that lie within the image come from it; a read that leaves it goes to the device, which answers
// it as it would have without the image (an EEPROM reads past its end as 0xFF, the flash refuses).
// Anything that could change the storage (its writes, the erases, register writes, which reach
// the flash's command port) is refused; every other call goes to the device. Lives on the worker
// thread, inside the pass that made it.
class StorageImageLibrary final : public TindrelLib {
public:
    StorageImageLibrary(TindrelLib& device, MemoryKind kind, std::span<const std::uint8_t> image);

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
    TindrelLib& device_;
    std::uint8_t readRequest_;
    std::uint8_t writeRequest_;
    std::span<const std::uint8_t> image_;
};

} // namespace tindrel
