#pragma once

#include "device/Backend.h"
#include "model/TindrelModel.h"

namespace tindrel {

// What the program holds for the camera it found at start-up: a timing-table backend gets its
// timing table document (kept to the end of the program), Fixed471 its chip number. The main
// window and tindrel-burn start the same way.
void StartModelForCamera(ModelState& state, const RomVersion& version);

} // namespace tindrel
