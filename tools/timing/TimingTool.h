#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tindrel {

// tindrel-timing without the program name: "check FILE --backend N [--mode editor|engine]",
// "compile FILE --backend N [-o OUT] [--answer yes|no|cancel]", "new --backend N [-o OUT]" and
// "descriptors FILE --backend N --params PAR.DAT [-o OUT] [--text]". Returns the exit code.
int RunTimingTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tindrel
