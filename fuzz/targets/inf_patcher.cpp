// The INF patcher on a fuzzed driver INF and typed VID and PID. A patch that goes through leaves
// the file as the three profile-string writes give it, and patching it again changes nothing.
#include "FuzzSupport.h"
#include "ui/main/InfPatcher.h"
#include "ui/main/ProfileString.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tindrel;

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What a single-line edit box can hold: printable characters, up to five of them.
std::string Typed(fuzz::FuzzBytes& in) {
    std::string text;
    const std::size_t length = in.pick(6);
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>(0x20 + in.byte() % 0x5F);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes in(data, size);
    const std::string vid = Typed(in);
    const std::string pid = Typed(in);
    const std::string inf = in.restText();
    const auto workingDir = fuzz::Folder().path();
    std::filesystem::create_directories(workingDir / "driver");
    const auto path = workingDir / "driver" / "QR81734.INF";
    fuzz::WriteFile("driver/QR81734.INF",
                    {reinterpret_cast<const std::uint8_t*>(inf.data()), inf.size()});

    if (!ModifyInfSetting(workingDir, vid, pid).ok()) {
        FUZZ_CHECK(ReadText(path) == inf);
        return 0;
    }
    const std::string patched = ReadText(path);
    FUZZ_CHECK(vid.size() == 4 && pid.size() == 4);
    const std::string device = "%USB\\VID_1F3A&PID_62FF.DeviceDesc%";
    const std::string expected = WriteProfileString(
        WriteProfileString(
            WriteProfileString(inf, "Zelto", device,
                               "QR81734.Dev, USB\\VID_" + vid + "&PID_" + pid + "&MI_00"),
            "Zelto.NTamd64", device, "QR81734.Dev.x64, USB\\VID_" + vid + "&PID_" + pid + "&MI_00"),
        "Strings", "USB\\VID_1F3A&PID_62FF.DeviceDesc", "\"Zelto UVC Camera\"");
    FUZZ_CHECK(patched == expected);
    FUZZ_CHECK(ModifyInfSetting(workingDir, vid, pid).ok());
    FUZZ_CHECK(ReadText(path) == patched);
    return 0;
}
