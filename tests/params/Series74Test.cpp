/*
 * Tests IsSeries74, which decides from the first bytes of a parameter block and, only when those
 * are erased, reads two family characters from the camera's chip ROM. The camera's call log shows
 * whether that ROM read happened. A failed read counts as another series.
 */
#include "params/Series74.h"

#include "device/sim/SimulatedCamera.h"

#include <gtest/gtest.h>
#include <memory>

namespace tindrel {
namespace {

// An open camera whose chip ROM holds the two family characters at the family address.
std::unique_ptr<SimulatedCamera> cameraWithRomFamily(const char* family,
                                                     std::vector<Fault> faults = {}) {
    CameraProfile profile;
    // The faults are moved into the profile before the camera is built, so they apply from its
    // first call.
    profile.faults = std::move(faults);
    auto images = BlankImages(profile);
    images.rom[kRomFamilyAddress] = static_cast<std::uint8_t>(family[0]);
    images.rom[kRomFamilyAddress + 1] = static_cast<std::uint8_t>(family[1]);
    auto camera = std::make_unique<SimulatedCamera>(profile, std::move(images));
    // Opening the camera logs Initialize_DriverInterface, so a call log of length 1 means
    // IsSeries74 read no ROM.
    camera->Initialize_DriverInterface();
    return camera;
}

// The exact ROM read that the checks below expect in the camera's call log.
const LibraryCall kRomFamilyRead{"ReqToDriver", {request::ReadRom, 0x9FF8, 8}};

// In these cases the ROM is read only when the block starts 0xFF 0xFF. A block starting 0xFF '4'
// still decides alone, and answers false.
TEST(Series74, DecidedByTheBlockOrByTheChipRom) {
    struct Case {
        std::array<std::uint8_t, 3> blockStart;
        const char* rom;
        bool series74;
        bool asksRom;
    };
    const Case cases[] = {
        {{'7', '4', '5'}, "23", true, false},
        {{'7', '3', '5'}, "74", false, false}, // the block decides when it is not erased
        {{0xFF, '4', '5'}, "74", false, false},
        {{0xFF, 0xFF, 0x00}, "74", true, true},
        {{0xFF, 0xFF, 0x00}, "75", false, true},
    };
    for (const auto& c : cases) {
        auto camera = cameraWithRomFamily(c.rom);
        // 0x40 erased bytes, with only the first three replaced by the case's bytes.
        std::vector<std::uint8_t> block(0x40, 0xFF);
        std::copy(c.blockStart.begin(), c.blockStart.end(), block.begin());
        EXPECT_EQ(IsSeries74(block, *camera), c.series74) << c.rom;
        EXPECT_EQ(camera->calls().back() == kRomFamilyRead, c.asksRom) << c.rom;
        EXPECT_EQ(camera->calls().size(), c.asksRom ? 2u : 1u);
    }
}

TEST(Series74, FailedRomReadIsAnotherSeries) {
    // FailNth 2 fails the second logged call, the ROM read, since the first is the initialization.
    auto camera = cameraWithRomFamily("74", {{FaultKind::FailNth, 2}});
    const std::vector<std::uint8_t> block(0x40, 0xFF);
    // The ROM holds "74", yet the failed read makes the answer false.
    EXPECT_FALSE(IsSeries74(block, *camera));
    EXPECT_EQ(camera->calls(),
              (std::vector<LibraryCall>{{"Initialize_DriverInterface", {}}, kRomFamilyRead}));
}

} // namespace
} // namespace tindrel
