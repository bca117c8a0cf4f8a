#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tindrel {

// The exit codes every tindrel command-line program shares.
namespace tool_exit {
inline constexpr int Done = 0;
inline constexpr int Failed = 1;
inline constexpr int Usage = 2;
} // namespace tool_exit

// Adds --version to a program's options.
void AddVersionFlag(CLI::App& app);

// Parses args (without the program name). Nothing when the program should go on; otherwise the
// exit code: Done after --help or --version (printed to out), Usage after an argument error
// (named on one line of err, with a pointer to --help).
std::optional<int> ParseToolArguments(CLI::App& app, std::vector<std::string> args,
                                      std::ostream& out, std::ostream& err);

} // namespace tindrel
