#pragma once

#include "run/RecordsStore.h"

#include <string>
#include <vector>

namespace tindrel {

// The passes as CSV, written from the records store: the run log's fields in its order and
// quoting, then what the store adds (pass id, passed, recovery state, station, tool version,
// device library, serial pool, step times in seconds, source files as "part: name sha256" joined
// by "; ").
std::string PassesCsv(const std::vector<PassRow>& passes);

} // namespace tindrel
