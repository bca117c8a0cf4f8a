#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tindrel {

namespace inf_text {
inline constexpr const char* BadVidAndPid = "invoid VID and PID.\nthey should like 1f3a and 62c0";
inline constexpr const char* BadVid = "invoid VID which is like 1f3a";
inline constexpr const char* BadPid = "invoid PID which is like 62c0";
inline constexpr const char* NotFound = "No found qr81734.inf";
inline constexpr const char* WriteFailed = "Modify inf failed! Can't write qr81734.inf.";
inline constexpr const char* Done = "Modify inf ok!\nPlease copy file to c:\\windows\\inf.";
} // namespace inf_text

// "Driver\qr81734.inf" under the working directory, each name looked up without regard to
// letter case; the path of the file found.
std::optional<std::filesystem::path> FindDriverInf(const std::filesystem::path& workingDir);

// Points the driver's INF at the typed VID and PID (four characters each, as typed) and returns
// the message to show.
std::string ModifyInfSetting(const std::filesystem::path& workingDir, const std::string& vid,
                             const std::string& pid);

} // namespace tindrel
