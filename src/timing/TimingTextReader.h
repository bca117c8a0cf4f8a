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

// The editor's Load File and Select Table: reads in editor mode, and refuses (leaving the
// document as it was) a text whose table texts Save All could not write back as they were read: one
// with a broken comment, or with a comment that runs from one table into another.
bool ReadTimingTableTextToEdit(std::string_view text, TimingTableDocument& document,
                               MessageSink& sink);

} // namespace tindrel
