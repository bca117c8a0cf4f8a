#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tindrel {

// tindrel-timing descriptors FILE --backend N --params PAR.DAT [-o OUT] [--text]: generates the
// descriptor section for a timing table text and a parameter file as a burn does, writes its 4096
// bytes to OUT and prints where each set lies, with --text every descriptor decoded on a line of
// its own. args are those after "descriptors". Returns the exit code.
int RunDescriptorsCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

} // namespace tindrel
