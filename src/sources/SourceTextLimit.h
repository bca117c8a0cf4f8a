#pragma once

#include <cstddef>

namespace tindrel {

// Sensor table and descriptor texts are read whole; a longer file is refused rather than read
// into memory (the longest real ones are some hundred kilobytes).
inline constexpr std::size_t kSourceTextLimit = 16 * 1024 * 1024;

} // namespace tindrel
