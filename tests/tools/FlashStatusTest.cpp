#include "tools/FlashStatus.h"

#include "FakeFlashCamera.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using Strings = std::vector<std::string>;
using Writes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

TEST(FlashStatusTest, BothBlockProtectBitsMeanEnabled) {
    const std::pair<std::uint8_t, bool> cases[] = {
        {0x0C, true}, {0xFF, true}, {0x04, false}, {0x08, false}, {0x00, false}, {0xF3, false},
    };
    for (const auto& [status, enabled] : cases) {
        test::FakeFlashCamera camera;
        camera.status = status;
        test::RecordingSink sink;
        const auto read = ReadBlockProtectStatus(camera, sink);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, status);
        EXPECT_EQ(BlockProtectEnabled(*read), enabled);
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(FlashStatusTest, StatusReadKeepsTheChipSelectedUntilTheModeGoesOff) {
    test::FakeFlashCamera camera;
    test::RecordingSink sink;
    ReadBlockProtectStatus(camera, sink);
    EXPECT_EQ(camera.writes, (Writes{{0x1080, 1},
                                     {0x1091, 0},
                                     {0x1082, 0x05},
                                     {0x1081, 1},
                                     {0x1083, 0},
                                     {0x1081, 2},
                                     {0x1080, 0}}));
    EXPECT_EQ(camera.calls, (Strings{"Initialize", "UnInitialize"}));
    EXPECT_FALSE(camera.touchedBeforeReady);
}

TEST(FlashStatusTest, ConnectionFailuresUseTheirOwnWording) {
    const std::pair<int, const char*> cases[] = {
        {-1, "No Device!"}, {-2, "Unknown Backend!"}, {0, "Camera init failed!"}};
    for (const auto& [openResult, text] : cases) {
        test::FakeFlashCamera camera;
        camera.openResult = openResult;
        test::RecordingSink statusSink;
        test::RecordingSink typeSink;
        EXPECT_FALSE(ReadBlockProtectStatus(camera, statusSink));
        EXPECT_FALSE(IdentifyConnectedFlash(camera, typeSink));
        const std::string statusText = openResult == 0 ? "Camera Init Failed!" : text;
        EXPECT_EQ(statusSink.messages, Strings{statusText});
        EXPECT_EQ(typeSink.messages, Strings{text});
        EXPECT_TRUE(camera.writes.empty());
    }
}

TEST(FlashStatusTest, GetSfTypeIdentifiesWithoutReadingTheRomVersion) {
    test::FakeFlashCamera camera;
    camera.romVersionWorks = false;
    camera.answers = {{0x9F, {0xC2, 0x20, 0x14}}};
    test::RecordingSink sink;
    const auto identity = IdentifyConnectedFlash(camera, sink);
    ASSERT_TRUE(identity);
    EXPECT_EQ(FlashModelText(identity->model), "MXIC: MX25L8005");
    EXPECT_EQ(camera.calls, (Strings{"Initialize", "UnInitialize"}));
    EXPECT_TRUE(sink.messages.empty());
}

} // namespace
} // namespace tindrel
