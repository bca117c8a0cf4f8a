#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tindrel {

// tindrel-timing: "check FILE --backend N [--mode editor|engine]" and
// "compile FILE --backend N [-o OUT] [--answer yes|no|cancel]". Returns the exit code.
int RunTimingTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tindrel
