#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tindrel {

// The item grammar of a command table, keyed on an item's first byte. Every table ends with the
// terminator FF FF FF FF, which is part of its bytes.
inline constexpr std::size_t kTerminatorLength = 4;

// Length of the item that starts with `first`; 0 for the first bytes the grammar does not allow
// (0x20..0x7F).
std::size_t CommandItemLength(std::uint8_t first);

bool IsTerminatorAt(std::span<const std::uint8_t> bytes, std::size_t position);

struct CommandTableWalk {
    enum class Result { Terminated, BadByte, Unterminated };
    Result result = Result::Unterminated;
    // Terminated: one past the terminator. BadByte: the position of the refused first byte.
    // Unterminated: the size of the bytes.
    std::size_t end = 0;
};

// Steps over the items from `start` to the first terminator item.
CommandTableWalk WalkCommandTable(std::span<const std::uint8_t> bytes, std::size_t start = 0);

} // namespace tindrel
