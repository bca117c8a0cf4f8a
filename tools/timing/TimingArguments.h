#pragma once

#include "timing/TimingBackend.h"

#include <CLI/CLI.hpp>

namespace tindrel {

// --backend, required: the timing backend by number or by class name, letter case ignored.
// withNone also accepts 0 (None), the chip family without a timing table.
void AddBackendOption(CLI::App& command, TimingBackend& backend, bool withNone);

} // namespace tindrel
