#pragma once

#include "common/MessageSink.h"
#include "timing/SubEditors.h"
#include "timing/TimingTableDocument.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

// Fills the fields the compiler computes (header version, section lengths and offsets,
// sectionsEnd, configsEnd) and sorts every resolution's frame rates by interval.
void PrepareCompile(TimingTableDocument& document);

// The configuration table's bytes with its terminator (after PrepareCompile).
std::vector<std::uint8_t> CompileConfigurationTable(const TimingTableDocument& document);

// The timing table text of a prepared document.
std::string WriteTimingTableText(const TimingTableDocument& document);

// Number of tables in a timing table text: its "0xff, 0xff, 0xff, 0xff," occurrences.
std::size_t CountTablesInText(std::string_view text);

// Runs the checks, then compiles the document into the current timing table's text of its
// composite set and records that text's number of tables. False, and nothing written, when a
// check stops it.
bool CompileTimingTable(TimingTableDocument& document, TimingSubEditors& editors,
                        MessageSink& sink);

} // namespace tindrel
