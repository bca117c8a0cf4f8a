#pragma once

#include "device/TindrelLib.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tindrel::test {

// Drives the serial flash registers exactly as the flash tools do, so that the simulated port is
// checked against the register sequences the tools really use.
class FlashToolDriver {
public:
    explicit FlashToolDriver(TindrelLib& lib) : lib_(lib) {}

    // 0x1082 <- b; 0x1081 <- 1; wait; 0x1083 is read and ignored.
    void send(std::uint8_t byte);
    // 0x1083 <- 0; 0x1081 <- 1; wait; the value of 0x1083.
    std::uint8_t receive();
    // Chip select, the command bytes, count answer bytes, release.
    std::vector<std::uint8_t> frame(const std::vector<std::uint8_t>& bytes, std::size_t count);
    // Mode on, each frame sent without the trailing reads, SF_CMDread_Status, mode off.
    void eraseWith(const std::vector<std::vector<std::uint8_t>>& frames);
    // The BP0/BP1 read: the status byte, read with a transfer started by 2.
    std::uint8_t blockProtectStatus();

    struct Identification {
        int family = 0;
        int model = 0;
    };
    // The identification sequence and decision of the flash tools.
    Identification identify();

private:
    std::uint8_t readRegister(std::uint16_t reg);
    void sendWithoutRead(std::uint8_t byte);
    // Steps after an unknown JEDEC maker: 0x15, 0xD7, 0x90, 0xAB, the first that decides wins.
    Identification identifyByOlderCommands(Identification undecided);

    TindrelLib& lib_;
};

// The frames Erase SF sends for a flash family.
std::vector<std::vector<std::uint8_t>> EraseFramesFor(int family);
// The model name the Get SF Type message shows; empty for a code outside its table.
std::string_view ModelName(int model);
// Every name of that table.
std::vector<std::string_view> ModelNames();

} // namespace tindrel::test
