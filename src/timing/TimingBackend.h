#pragma once

#include "device/Backend.h"

#include <cstdint>
#include <string_view>

namespace tindrel {

// The chip family a timing table is written for.
enum class TimingBackend : std::uint8_t { None = 0, Fixed694 = 1, Fixed583 = 2, Fixed471 = 3 };

TimingBackend TimingBackendOf(BackendClass backend);
TimingBackend TimingBackendFromRom(const RomVersion& version);
// The caption of the MJPG format button; empty when the backend keeps the default caption.
std::string_view MjpgButtonCaption(TimingBackend backend);

} // namespace tindrel
