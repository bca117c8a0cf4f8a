#pragma once

#include "common/Result.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>
#include <vector>

namespace tindrel {

// A job file keeps a product's choices in TOML, one key per option of tindrel-burn (its long name
// without the dashes): texts, numbers and true or false.
//
//   rom = "code.src"
//   sensor = "sensor.txt"
//   keep-serial = true
//   verify = true
//   loop = 3
//
// Relative paths count from the job file's folder. The file's choices as the options that give
// them ("--rom=/jobs/code.src"), to be parsed before the command line's, whose options then win.
// A file that cannot be read, is not TOML, or holds a key that is no option fails with the reason.
Result<std::vector<std::string>> JobFileArguments(const std::filesystem::path& file,
                                                  const CLI::App& app);

} // namespace tindrel
