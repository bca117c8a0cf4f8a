#pragma once

#include "burn/BurnStep.h"
#include "timing/TimingTableDocument.h"

#include <functional>

namespace tindrel {

// Shows a message without waiting for it to be read: the host shows it from a thread of its own.
using DetachedNotice = std::function<void(const Message&)>;

// What composition needs beside the step: the timing table document the descriptors are
// generated from (timing-table backends) and the way to show the emptiness notice.
struct ComposeServices {
    TimingTableDocument& document;
    DetachedNotice notice;
};

// The PROG step: repairs what would make the image inconsistent (invalid USB strings, a compact
// directory behind a block whose length changed, descriptors generated afresh from the timing
// table) and writes every section to its storage address, except the ROM code's first 16
// bytes, which the verify writes last.
Result<void> ComposeAndProgram(const BurnStep& step, const ComposeServices& services);

// The paths, one per backend family.
Result<void> ComposeCompact(const BurnStep& step, const RomVersion& version);
Result<void> ComposeFixed(const BurnStep& step, const ComposeServices& services,
                          const RomVersion& version);

} // namespace tindrel
