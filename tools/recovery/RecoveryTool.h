#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tindrel {

// tindrel-recovery: "[FOLDER]" lists the recovery copies of a working folder (the current one
// by default), oldest first, one line each with tab-separated fields: state, tag, serial number,
// run start, size in bytes and file. Returns the exit code: 0 done, 1 no such folder, 2 for
// wrong arguments.
int RunRecoveryTool(std::vector<std::string> args, std::ostream& out, std::ostream& err);

} // namespace tindrel
