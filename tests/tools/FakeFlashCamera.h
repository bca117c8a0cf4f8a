#pragma once

#include "device/TindrelLib.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tindrel::test {

// A camera whose flash command port answers from a table of command answers. It records the
// frames sent between chip select and release, the register writes and the library calls, and
// notes any port access made while a started transfer still waits for SF_WaitReady.
class FakeFlashCamera : public TindrelLib {
public:
    using Frame = std::vector<std::uint8_t>;

    FakeFlashCamera();

    // Setup.
    int openResult = 2;
    RomVersionBytes romVersion{'6', '9', '4', 'R', '0', 1, 0x20, 5};
    bool romVersionWorks = true;
    bool probeWorks = true;
    std::uint8_t memoryKind = 1;
    std::vector<std::uint8_t> storage;
    std::vector<std::uint8_t> rom;
    bool readsWork = true;
    // Answer bytes by command byte; a command without an entry answers 0xFF (an idle bus).
    std::map<std::uint8_t, Frame> answers;
    std::uint8_t status = 0;
    int flashType = 0;
    int resetResult = 2;
    bool sectorEraseWorks = true;
    // A chip erase by one of these single-byte frames after a write-enable frame blanks the
    // storage.
    std::vector<std::uint8_t> eraseCommands{0x60, 0xC7, 0x62};

    // Records.
    std::vector<Frame> frames;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
    std::vector<std::string> calls;
    bool touchedBeforeReady = false;
    bool selected = false;

    int Initialize_DriverInterface() override;
    bool UnInitialize_DriverInterface() override;
    bool GetRomVersion(RomVersionBytes& version) override;
    bool ProbeMem(std::uint8_t& kind) override;
    bool ReqToDriver(std::uint8_t requestCode, std::uint32_t address,
                     std::span<std::uint8_t> buffer) override;
    bool GetBypassLength(std::uint32_t& length) override;
    bool SetWriteProtect(bool protect, std::uint16_t& statusWord,
                         std::uint8_t& protection) override;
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
    bool SF_CMDread_Status(std::uint8_t& statusByte) override;

    // The frames from the first write-enable (0x06) on, or the SST status write (0x50) on.
    std::vector<Frame> eraseFrames() const;
    // Register writes from index `from` on.
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writesFrom(std::size_t from) const;

private:
    void startTransfer();
    void releaseChip();

    Frame current_;
    std::size_t received_ = 0;
    std::optional<std::uint8_t> pendingSend_;
    bool pendingReceive_ = false;
    bool transferPending_ = false;
    std::uint8_t receivedByte_ = 0;
};

} // namespace tindrel::test
