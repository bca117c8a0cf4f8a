#pragma once

#include "common/MessageSink.h"
#include "device/Backend.h"
#include "timing/SubEditors.h"
#include "timing/TimingTableDocument.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tindrel {

// The operations behind the editor's Load File, Select Table and Save All. The caller has asked
// for the file name and read the device's ROM version; a "471R" device keeps a composite file of
// one or two timing tables.

// Reads the file into the composite set and the first timing table into the document.
bool LoadTimingTableFile(const std::filesystem::path& path, const RomVersion& device,
                         TimingTableDocument& document, MessageSink& sink);
// The same on the file's text.
bool LoadTimingTableText(std::string text, const RomVersion& device, TimingTableDocument& document,
                         MessageSink& sink);

// What Save All writes after the compile: the composite file for a "471R" device, else the
// current timing table's text.
std::string SavedTimingTableText(const RomVersion& device, TimingTableDocument& document);

// Compiles the document into the current timing table, then reads timing table `index`.
bool SelectTimingTable(std::size_t index, TimingTableDocument& document, TimingSubEditors& editors,
                       MessageSink& sink);

// Save All after CompileTimingTable went through and the caller read the ROM version and showed
// the save dialog: writes the chosen file (the composite form for a "471R" device; no path: the
// dialog was cancelled), then clears the document. A file that cannot be written is reported.
void WriteSavedTimingTables(const std::optional<std::filesystem::path>& path,
                            const RomVersion& device, TimingTableDocument& document,
                            MessageSink& sink);

// CompileTimingTable, then WriteSavedTimingTables. False, with the document unchanged, when the
// compile is stopped.
bool SaveAllTimingTables(const std::optional<std::filesystem::path>& path, const RomVersion& device,
                         TimingTableDocument& document, TimingSubEditors& editors,
                         MessageSink& sink);

} // namespace tindrel
