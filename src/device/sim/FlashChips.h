#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tindrel {

// One identification command a part answers, and its answer.
struct ChipAnswer {
    std::uint8_t command = 0; // 0: unused slot
    std::array<std::uint8_t, 4> bytes{};
    std::uint8_t length = 0;

    std::span<const std::uint8_t> answer() const { return {bytes.data(), length}; }
};

// One serial flash part as the simulated camera models it: the identification commands it
// answers and their answers, the one-byte commands that erase the whole chip, and its status
// register at power-up. Commands other than its identification commands (and the common status
// commands) get no answer.
struct FlashChip {
    std::string_view name;
    std::array<ChipAnswer, 2> ids{};                 // used slots first
    std::array<std::uint8_t, 2> chipEraseCommands{}; // 0: unused slot
    std::uint8_t powerUpStatus = 0;

    // The answer to an identification command; empty when the part does not answer it.
    std::span<const std::uint8_t> answerTo(std::uint8_t command) const;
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
