#pragma once

#include "common/MessageSink.h"
#include "device/TindrelLib.h"

#include <cstddef>

namespace tindrel {

// The part of the storage a blank check, a flash dump and a flash verify cover.
constexpr std::size_t kFlashCheckSize = 0x10000;

// True when the first 64 KiB of the storage read 0xFF. Otherwise shows "Request to Driver
// Failed!" or the first byte that is not erased, and gives false. Needs an open connection.
bool EraseCheck(TindrelLib& lib, MessageSink& sink);

} // namespace tindrel
