#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tindrel {

// tindrel-check-library PATH: loads a device library as the program does, lists the functions it
// exports and runs a read-only smoke on the plugged camera: open, ROM version, storage probe,
// close. Exit 0 when the library loads and the smoke passes, 1 when either fails, 2 for a usage
// error.
int RunLibraryCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tindrel
