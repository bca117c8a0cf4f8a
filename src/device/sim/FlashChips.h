#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tindrel {

// One serial flash part as the simulated camera models it: the identification command it answers
// and its answer, the one-byte commands that erase the whole chip, and its status register at
// power-up. Commands other than idCommand (and the common status commands) get no answer.
struct FlashChip {
    std::string_view name;
    std::uint8_t idCommand = 0; // 0: the part answers no identification command
    std::array<std::uint8_t, 4> idAnswer{};
    std::uint8_t idLength = 0;
    std::array<std::uint8_t, 2> chipEraseCommands{}; // 0: unused slot
    std::uint8_t powerUpStatus = 0;

    std::span<const std::uint8_t> answer() const { return {idAnswer.data(), idLength}; }
    bool erasesWith(std::uint8_t command) const;
};

// Status register bits shared by every part.
namespace flash_status {
constexpr std::uint8_t Busy = 0x01;
constexpr std::uint8_t WriteEnabled = 0x02;
constexpr std::uint8_t BlockProtect = 0x0C; // BP0 and BP1
} // namespace flash_status

constexpr std::string_view kUnknownFlashChip = "UNKNOWN";
constexpr std::string_view kDefaultFlashChip = "MXIC: MX25L8005";

std::span<const FlashChip> FlashChips();
// Exact, case-sensitive look-up of a model name; nullptr when there is no such part.
const FlashChip* FindFlashChip(std::string_view name);

} // namespace tindrel
