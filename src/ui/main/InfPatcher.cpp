/*
 * Finds the camera driver's INF file under the working folder and rewrites three of its entries so
 * the driver matches a typed VID and PID. findEntry resolves each path step by exact name, then by
 * a case-blind scan. FindDriverInf chains it for the folder and then the file. ModifyInfSetting
 * checks the inputs, locates the file and hands each entry of kEntries to WriteProfileStringToFile
 * in turn.
 */
#include "ui/main/InfPatcher.h"

#include "ui/main/ProfileString.h"
#include "ui/main/WindowMessages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace tindrel {
namespace {

// Case-blind comparison through std::tolower, so it follows the current C locale; names of
// different lengths never match.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The entry of folder named name: the exact name first, else the first that differs only in
// letter case.
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& folder,
                                               std::string_view name) {
    std::error_code error;
    if (std::filesystem::exists(folder / name, error))
        return folder / name;
    // Reached only when the exact name is absent; a folder that cannot be listed, or a path that
    // is not a folder, ends the scan with nothing found.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (sameNameIgnoringCase(it->path().filename().string(), name))
            return it->path();
    }
    return std::nullopt;
}

struct InfEntry {
    std::string_view section;
    std::string_view key;
    std::string_view valuePrefix; // empty: the value is fixed below
};

constexpr std::string_view kDeviceKey = "%USB\\VID_1F3A&PID_62FF.DeviceDesc%";
constexpr std::string_view kStringsKey = "USB\\VID_1F3A&PID_62FF.DeviceDesc";
constexpr std::string_view kStringsValue = "\"Zelto UVC Camera\"";

constexpr std::array<InfEntry, 3> kEntries{{
    {"Zelto", kDeviceKey, "QR81734.Dev, USB\\VID_"},
    {"Zelto.NTamd64", kDeviceKey, "QR81734.Dev.x64, USB\\VID_"},
    {"Strings", kStringsKey, ""},
}};

} // namespace

std::optional<std::filesystem::path> FindDriverInf(const std::filesystem::path& workingDir) {
    const auto folder = findEntry(workingDir, "Driver");
    if (!folder)
        return std::nullopt;
    auto file = findEntry(*folder, "qr81734.inf");
    std::error_code error;
    if (!file || !std::filesystem::is_regular_file(*file, error))
        return std::nullopt;
    return file;
}

Result<void> ModifyInfSetting(const std::filesystem::path& workingDir, const std::string& vid,
                              const std::string& pid) {
    // Only the lengths are checked here; when both are wrong, one combined message is returned
    // rather than two.
    if (vid.size() != 4 && pid.size() != 4)
        return Fail(MessageOf(WindowMessage::BadVidAndPid));
    if (vid.size() != 4)
        return Fail(MessageOf(WindowMessage::BadVid));
    if (pid.size() != 4)
        return Fail(MessageOf(WindowMessage::BadPid));
    const auto inf = FindDriverInf(workingDir);
    if (!inf)
        return Fail(MessageOf(WindowMessage::InfNotFound));
    for (const auto& entry : kEntries) {
        // For example, vid "ABCD" and pid "1234" give "QR81734.Dev, USB\VID_ABCD&PID_1234&MI_00"
        // in the first section, while the Strings entry always gets the fixed description.
        const std::string value = entry.valuePrefix.empty() ? std::string(kStringsValue)
                                                            : std::string(entry.valuePrefix) + vid +
                                                                  "&PID_" + pid + "&MI_00";
        if (!WriteProfileStringToFile(*inf, entry.section, entry.key, value))
            return Fail(MessageOf(WindowMessage::InfWriteFailed));
    }
    return Done();
}

} // namespace tindrel
