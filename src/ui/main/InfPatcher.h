#pragma once

#include "common/Result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tindrel {

// "Driver\qr81734.inf" under the working directory, each name looked up without regard to
// letter case; the path of the file found.
std::optional<std::filesystem::path> FindDriverInf(const std::filesystem::path& workingDir);

// Points the driver's INF at the typed VID and PID (four characters each, as typed). On success
// the window shows "Modify inf ok!..."; a failure carries its message.
Result<void> ModifyInfSetting(const std::filesystem::path& workingDir, const std::string& vid,
                              const std::string& pid);

} // namespace tindrel
