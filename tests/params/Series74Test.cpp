#include "params/Series74.h"

#include "params/FakeCamera.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using ::testing::NiceMock;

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
        NiceMock<test::FakeCamera> camera;
        camera.chipRom[kRomFamilyAddress] = static_cast<std::uint8_t>(c.rom[0]);
        camera.chipRom[kRomFamilyAddress + 1] = static_cast<std::uint8_t>(c.rom[1]);
        std::vector<std::uint8_t> block(0x40, 0xFF);
        std::copy(c.blockStart.begin(), c.blockStart.end(), block.begin());
        EXPECT_EQ(IsSeries74(block, camera), c.series74) << c.rom;
        EXPECT_EQ(!camera.requests.empty(), c.asksRom);
    }
}

TEST(Series74, FailedRomReadIsAnotherSeries) {
    NiceMock<test::FakeCamera> camera;
    camera.chipRom[kRomFamilyAddress] = '7';
    camera.chipRom[kRomFamilyAddress + 1] = '4';
    camera.failingRead = 1;
    const std::vector<std::uint8_t> block(0x40, 0xFF);
    EXPECT_FALSE(IsSeries74(block, camera));
    ASSERT_EQ(camera.requests.size(), 1u);
    EXPECT_EQ(camera.requests[0], (test::FakeCamera::Request{request::ReadRom, 0x9FF8, 8}));
}

} // namespace
} // namespace tindrel
