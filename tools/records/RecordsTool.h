#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tindrel {

// tindrel-records: what the burns of a line wrote to its records store, and the serial number
// pools. "list" the passes (by time, serial number, result), "show" one, "export --csv", "pool
// add", "pool list", "pool spent". Returns the exit code: 0 done, 1 the store failed or holds no
// such pass or pool, 2 for wrong arguments.
int RunRecordsTool(std::vector<std::string> args, std::ostream& out, std::ostream& err);

} // namespace tindrel
