#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tindrel {

// tindrel-sensor: "compile FILE --backend CLASS [--base HEX] [--plain] [-o OUT] [--defects OUT]"
// compiles a sensor table text (or takes a binary) as a burn does and writes the stored form.
// Returns the exit code: 0 done, 1 refused, 2 for wrong arguments.
int RunSensorTool(std::vector<std::string> args, std::ostream& out, std::ostream& err);

} // namespace tindrel
