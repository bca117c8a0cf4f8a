#pragma once

#include "device/Backend.h"
#include "timing/SubEditors.h"
#include "timing/TimingTableDocument.h"

#include <string>
#include <vector>

namespace tindrel::test {

struct FileRoundTrip {
    // The first Load File and Save All went through (a text from elsewhere may be refused there).
    bool accepted = false;
    // What the second cycle refused or changed; empty when the round trip holds.
    std::string fault;
    // The messages of every step, in order.
    std::vector<std::string> messages;
};

// Load File -> Save All -> Load File -> Save All on a file's text, as the timing table editor runs
// them for a camera of ROM version `device`, its compile checks asking `editors` (which edit
// `document`). The round trip holds when both loads give the same document with the same texts
// and both saves the same file.
FileRoundTrip RunFileRoundTrip(const std::string& file, const RomVersion& device,
                               TimingTableDocument& document, TimingSubEditors& editors);

} // namespace tindrel::test
