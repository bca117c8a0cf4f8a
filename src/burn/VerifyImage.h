#pragma once

#include "burn/BurnStep.h"

namespace tindrel {

// The VERIFY step: reads the storage back area by area and compares it with the image; the
// first difference fails the verify with its area's message. Then writes the ROM code's
// first 16 bytes, which completes the image, and reads them back. A compact camera without
// storage has nothing that could be verified: its verify fails with "No Memory!".
Result<void> VerifyImage(const BurnStep& step);

} // namespace tindrel
