#pragma once

#include "burn/BurnStep.h"

namespace tindrel {

// The VERIFY step: reads the storage back area by area and compares it with the image; the
// first difference shows its area's message and ends the verify. Then writes the ROM code's
// first 16 bytes, which completes the image, and reads them back. A compact camera without
// storage has nothing that could be verified: its verify fails with "No Memory!".
bool VerifyImage(const BurnStep& step);

} // namespace tindrel
