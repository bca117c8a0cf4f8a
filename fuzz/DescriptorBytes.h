#pragma once

#include "usb/DescriptorWalker.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tindrel::fuzz {

// The bytes a walk decoded, written back field by field (GUIDs from their text); nothing when a
// field is of no width the walk could have read.
std::optional<std::vector<std::uint8_t>> WalkedBytes(const DescriptorSetWalk& walk);

} // namespace tindrel::fuzz
