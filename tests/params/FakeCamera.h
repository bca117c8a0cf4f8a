/*
 * Provides FakeCamera, a MockTindrelLib whose default actions answer from public fields. A test
 * sets the ROM bytes, probed memory kind, bypass length, open result and memory contents before
 * the code under test runs. ReqToDriver goes to serve, which logs each request and copies from the
 * memory that the request code picks.
 */
#pragma once

#include "device/MockTindrelLib.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tindrel::test {

// A camera backed by byte vectors: serial flash, EEPROM and chip ROM answer ReqToDriver; the
// n-th read can be made to fail; opens and closes are counted.
class FakeCamera : public MockTindrelLib {
public:
    struct Request {
        std::uint8_t code;
        std::uint32_t address;
        std::size_t length;
        bool operator==(const Request&) const = default;
    };

    FakeCamera() {
        using ::testing::_;
        ON_CALL(*this, Initialize_DriverInterface()).WillByDefault([this] {
            // Only a result of 1 or more counts as an open; the result is returned either way.
            if (openResult >= 1)
                ++opens;
            return openResult;
        });
        ON_CALL(*this, UnInitialize_DriverInterface()).WillByDefault([this] {
            ++closes;
            return true;
        });
        ON_CALL(*this, GetRomVersion(_)).WillByDefault([this](RomVersionBytes& v) {
            v = rom;
            return true;
        });
        ON_CALL(*this, ProbeMem(_)).WillByDefault([this](std::uint8_t& k) {
            k = kind;
            return probeWorks;
        });
        ON_CALL(*this, GetBypassLength(_)).WillByDefault([this](std::uint32_t& b) {
            b = bypass;
            return bypassWorks;
        });
        ON_CALL(*this, ReqToDriver(_, _, _))
            .WillByDefault(
                [this](std::uint8_t code, std::uint32_t address, std::span<std::uint8_t> buffer) {
                    return serve(code, address, buffer);
                });
    }

    RomVersionBytes rom{'2', '3', '2', 'R', '0', 1, 0, 0};
    int openResult = 1;
    std::uint8_t kind = 1;
    bool probeWorks = true;
    std::uint32_t bypass = 0;
    bool bypassWorks = true;
    std::vector<std::uint8_t> flash = std::vector<std::uint8_t>(0x10000, 0xFF);
    std::vector<std::uint8_t> eeprom = std::vector<std::uint8_t>(1024, 0xFF);
    std::vector<std::uint8_t> chipRom = std::vector<std::uint8_t>(0x10000, 0xFF);
    // 1-based number of the read that fails; 0 never.
    int failingRead = 0;
    std::vector<Request> requests;
    int opens = 0;
    int closes = 0;

private:
    bool serve(std::uint8_t code, std::uint32_t address, std::span<std::uint8_t> buffer) {
        requests.push_back({code, address, buffer.size()});
        // The request is logged before this check, so a failed read still appears in requests;
        // failingRead counts reads of every code.
        if (static_cast<int>(requests.size()) == failingRead)
            return false;
        const std::vector<std::uint8_t>* memory = nullptr;
        if (code == request::ReadSerialFlash)
            memory = &flash;
        else if (code == request::ReadEeprom)
            memory = &eeprom;
        else if (code == request::ReadRom)
            memory = &chipRom;
        // An unknown code, or a range past the chosen memory, fails. Comparing the length with
        // size - address only after checking the address avoids unsigned wraparound; with 1024
        // bytes of EEPROM, a read of 4 at 1022 fails because 4 > 2.
        if (!memory || address > memory->size() || buffer.size() > memory->size() - address)
            return false;
        std::copy_n(memory->begin() + address, buffer.size(), buffer.begin());
        return true;
    }
};

} // namespace tindrel::test
