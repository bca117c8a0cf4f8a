#pragma once

#include "common/MessageSink.h"
#include "timing/TimingTableDocument.h"

namespace tindrel {

// Inherit VGA: the small resolutions take the sensor setup of the format's 640 x 480 resolution.
// Clears every inherited mark; with the flag on, applies the rules and marks what inherited.
// When no High Speed format has a 640 x 480 resolution the flag is cleared, and "No VGA Data !!"
// is reported when the user turned it on (`toggled`).
void ApplyInheritVga(TimingTableDocument& document, bool toggled, MessageSink& sink);

} // namespace tindrel
