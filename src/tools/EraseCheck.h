#pragma once

#include "common/Result.h"
#include "device/TindrelLib.h"

#include <cstddef>

namespace tindrel {

// The part of the storage a blank check, a flash dump and a flash verify cover.
constexpr std::size_t kFlashCheckSize = 0x10000;

// Done when the first 64 KiB of the storage read 0xFF. Otherwise fails with "Request to Driver
// Failed!" or with the first byte that is not erased. Needs an open connection.
Result<void> EraseCheck(TindrelLib& lib);

} // namespace tindrel
