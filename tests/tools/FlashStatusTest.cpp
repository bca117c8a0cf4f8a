/*
 * Checks ReadBlockProtectStatus and BlockProtectEnabled, plus the open failures shared with
 * IdentifyConnectedFlash. The status is read by driving the flash registers directly: one 0x05
 * command frame, answered by one byte, between opening and closing the device. No other library
 * calls are made.
 */
#include "tools/FlashStatus.h"

#include "support/CallRecord.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using Strings = std::vector<std::string>;
using Writes = std::vector<test::RegisterWrite>;

SimulatedCamera cameraWithStatus(std::uint8_t status) {
    CameraProfile profile;
    profile.flashStatus = status;
    // Sets the status the simulated part is given; the value read back can drop bits, as the next
    // test shows.
    return SimulatedCamera(profile, BlankImages(profile));
}

// The part keeps the status bits it stores; write-in-progress and write-enable (bits 0 and 1)
// are not stored, so a status of 0xFF reads back as 0xFC.
TEST(FlashStatusTest, BothBlockProtectBitsMeanEnabled) {
    // Enabled needs both 0x04 and 0x08 set. 0x0C and 0xFC pass, 0x04 or 0x08 alone fails, and 0xF3
    // reads back as 0xF0, which has neither bit.
    const struct {
        std::uint8_t status;
        std::uint8_t read;
        bool enabled;
    } cases[] = {
        {0x0C, 0x0C, true},  {0xFF, 0xFC, true},  {0x04, 0x04, false},
        {0x08, 0x08, false}, {0x00, 0x00, false}, {0xF3, 0xF0, false},
    };
    for (const auto& c : cases) {
        auto camera = cameraWithStatus(c.status);
        test::RecordingSink sink;
        const auto read = ReadBlockProtectStatus(camera, sink);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, c.read);
        EXPECT_EQ(BlockProtectEnabled(*read), c.enabled);
        EXPECT_TRUE(sink.messages.empty());
        EXPECT_FALSE(camera.isOpen());
    }
}

TEST(FlashStatusTest, StatusReadKeepsTheChipSelectedUntilTheModeGoesOff) {
    auto camera = cameraWithStatus(0x0C);
    test::RecordingSink sink;
    ReadBlockProtectStatus(camera, sink);
    // The chip select written near the start is never written back. The final write of 0 to 0x1080
    // turns the mode off instead.
    EXPECT_EQ(test::RegisterWrites(camera), (Writes{{0x1080, 1},
                                                    {0x1091, 0},
                                                    {0x1082, 0x05},
                                                    {0x1081, 1},
                                                    {0x1083, 0},
                                                    {0x1081, 2},
                                                    {0x1080, 0}}));
    EXPECT_EQ(camera.flashFrames(), (std::vector<FlashFrame>{{{0x05}, {0x0C}}}));
    EXPECT_EQ(test::DeviceCalls(camera), (std::vector<LibraryCall>{
                                             {"Initialize_DriverInterface", {}},
                                             {"UnInitialize_DriverInterface", {}},
                                         }));
    EXPECT_TRUE(test::EveryTransferIsWaitedFor(camera));
}

TEST(FlashStatusTest, ConnectionFailuresUseTheirOwnWording) {
    const std::pair<int, const char*> cases[] = {
        {-1, "No Device!"}, {-2, "Unknown Backend!"}, {0, "Camera init failed!"}};
    for (const auto& [openResult, text] : cases) {
        CameraProfile profile;
        profile.openResult = openResult;
        SimulatedCamera camera(profile, BlankImages(profile));
        test::RecordingSink statusSink;
        test::RecordingSink typeSink;
        EXPECT_FALSE(ReadBlockProtectStatus(camera, statusSink));
        EXPECT_FALSE(IdentifyConnectedFlash(camera, typeSink));
        // The two tools word open result 0 differently: the status read capitalizes Init and
        // identification does not.
        const std::string statusText = openResult == 0 ? "Camera Init Failed!" : text;
        EXPECT_EQ(statusSink.messages, Strings{statusText});
        EXPECT_EQ(typeSink.messages, Strings{text});
        // A failed open makes no register writes.
        EXPECT_TRUE(test::RegisterWrites(camera).empty());
    }
}

} // namespace
} // namespace tindrel
