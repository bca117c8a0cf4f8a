/*
 * A gmock implementation of TindrelLib, so a test sets what each device call returns and checks
 * which calls a connection makes and in what order. Out-values such as the ROM version, storage
 * kind, bypass length and write-protect status come back through reference parameters, and
 * ReqToDriver takes its data as a span of bytes.
 */
#pragma once

#include "device/TindrelLib.h"

#include <gmock/gmock.h>

namespace tindrel::test {

class MockTindrelLib : public TindrelLib {
public:
    MOCK_METHOD(int, Initialize_DriverInterface, (), (override));
    MOCK_METHOD(bool, UnInitialize_DriverInterface, (), (override));
    MOCK_METHOD(bool, GetRomVersion, (RomVersionBytes&), (override));
    MOCK_METHOD(bool, ProbeMem, (std::uint8_t&), (override));
    MOCK_METHOD(bool, ReqToDriver, (std::uint8_t, std::uint32_t, std::span<std::uint8_t>),
                (override));
    MOCK_METHOD(bool, GetBypassLength, (std::uint32_t&), (override));
    MOCK_METHOD(bool, SetWriteProtect, (bool, std::uint16_t&, std::uint8_t&), (override));
    MOCK_METHOD(bool, EraseSF, (), (override));
    MOCK_METHOD(bool, SectorEraseSF, (int), (override));
    MOCK_METHOD(int, GetFlashType, (), (override));
    MOCK_METHOD(void, SetFlashType, (int), (override));
    MOCK_METHOD(bool, PullCpuRate, (bool), (override));
    MOCK_METHOD(int, ResetDevice, (), (override));
    MOCK_METHOD(bool, IsNewSensorTable, (), (override));
    MOCK_METHOD(bool, ProcReadFromASIC, (std::uint16_t, std::uint8_t&), (override));
    MOCK_METHOD(bool, ProcWriteToASIC, (std::uint16_t, std::uint8_t), (override));
    MOCK_METHOD(bool, SF_WaitReady, (), (override));
    MOCK_METHOD(bool, SF_CMDread_Status, (std::uint8_t&), (override));
};

} // namespace tindrel::test
