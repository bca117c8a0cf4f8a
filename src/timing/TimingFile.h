#pragma once

#include "common/MessageSink.h"
#include "device/Backend.h"
#include "timing/SubEditors.h"
#include "timing/TimingTableDocument.h"

#include <filesystem>

namespace tindrel {

// The operations behind the editor's Load File, Select Table and Save All. The caller has asked
// for the file name and read the device's ROM version; a "471R" device keeps a composite file of
// one or two timing tables.

// Reads the file into the composite set and the first timing table into the document.
bool LoadTimingTableFile(const std::filesystem::path& path, const RomVersion& device,
                         TimingTableDocument& document, MessageSink& sink);

// Compiles the document into the current timing table, then reads timing table `index`.
bool SelectTimingTable(std::size_t index, TimingTableDocument& document, TimingSubEditors& editors,
                       MessageSink& sink);

// Compiles the document into the current timing table and writes the file (the composite form
// for a "471R" device); then clears the document. False, with the document unchanged, when the
// compile is stopped.
bool SaveAllTimingTables(const std::filesystem::path& path, const RomVersion& device,
                         TimingTableDocument& document, TimingSubEditors& editors,
                         MessageSink& sink);

} // namespace tindrel
