#pragma once

#include "common/MessageSink.h"
#include "timing/TimingDecoder.h"
#include "timing/TimingTableDocument.h"

#include <string_view>

namespace tindrel {

// Reads a timing table text into the document. In editor mode the text of every command table
// is recovered as well, and the "# Inherit From VGA" marker sets the document's flag.
bool ReadTimingTableText(std::string_view text, DecodeMode mode, TimingTableDocument& document,
                         MessageSink& sink);

} // namespace tindrel
