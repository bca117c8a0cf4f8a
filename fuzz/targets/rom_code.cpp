// A ROM code file behind the camera's bypass length, for each backend. A file shorter than the
// bypass length is refused and changes nothing; a loaded one gives the code behind the bypass
// length, cut to the backend's maximum, over 0xFF.
#include "FuzzCamera.h"
#include "FuzzSupport.h"
#include "image/BurnImage.h"
#include "sources/RomCodeFile.h"
#include "support/RecordingSink.h"

#include <algorithm>

using namespace tindrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes in(data, size);
    const auto& row = fuzz::kBackends[in.pick(fuzz::kBackendCount)];
    const std::uint32_t bypass = in.word();
    const auto file = in.rest();

    CameraProfile profile;
    profile.romVersion = row.rom;
    profile.bypassLength = bypass;
    SimulatedCamera camera(profile, fuzz::Blank(profile));
    camera.Initialize_DriverInterface();
    BurnImage& image = fuzz::SharedImage();
    SourceSection& section = image.section(SectionId::RomCode);
    section.fill(0x5A);
    image.RomCodeFromFile = false;
    const auto path = fuzz::WriteFile("code.bin", file);

    const auto loaded = LoadRomCodeFile(path, camera, row.backend, image);
    const auto bytes = section.bytes();
    if (!loaded.ok()) {
        FUZZ_CHECK(file.size() < bypass);
        FUZZ_CHECK(!image.RomCodeFromFile);
        FUZZ_CHECK(std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b == 0x5A; }));
        return 0;
    }
    FUZZ_CHECK(loaded.value() == RomCodeLoad::Loaded && image.RomCodeFromFile);
    const auto code = file.subspan(bypass);
    const std::size_t taken = std::min({code.size(), RomCodeMaximum(row.backend), bytes.size()});
    FUZZ_CHECK(
        std::equal(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(taken), bytes.begin()));
    FUZZ_CHECK(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(taken), bytes.end(),
                           [](auto b) { return b == 0xFF; }));
    return 0;
}
