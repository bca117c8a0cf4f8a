#include "tools/SectorErase.h"

#include "FakeFlashCamera.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using Strings = std::vector<std::string>;

TEST(SectorEraseTest, TheEditIsReadAsHexAndNamedInDecimal) {
    const struct {
        const char* text;
        int sector;
        const char* message;
    } cases[] = {
        {"a", 10, "Sector 10 Erase OK!"},
        {"F", 15, "Sector 15 Erase OK!"},
        {"3g", 3, "Sector 3 Erase OK!"},
        {"0x5", 0, "Sector 0 Erase OK!"},
        {"", 0, "Sector 0 Erase OK!"},
        // No range check: the library gets the low eight bits.
        {"123", 0x23, "Sector 291 Erase OK!"},
        {"ffffffff", 0xFF, "Sector -1 Erase OK!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::FakeFlashCamera camera;
        test::RecordingSink sink;
        EXPECT_TRUE(EraseSector(camera, sink, c.text));
        EXPECT_EQ(sink.messages, Strings{c.message});
        EXPECT_EQ(camera.calls,
                  (Strings{"Initialize", "GetRomVersion", "ReqToDriver 7 c034 1",
                           "SetWriteProtect 0 ffff ff", "SectorEraseSF " + std::to_string(c.sector),
                           "UnInitialize"}));
    }
}

TEST(SectorEraseTest, FailuresAreReported) {
    test::FakeFlashCamera camera;
    camera.sectorEraseWorks = false;
    test::RecordingSink sink;
    EXPECT_FALSE(EraseSector(camera, sink, "2"));
    EXPECT_EQ(sink.messages, Strings{"Sector 2 Erase Failed!"});

    test::FakeFlashCamera noVersion;
    noVersion.romVersionWorks = false;
    test::RecordingSink versionSink;
    EXPECT_FALSE(EraseSector(noVersion, versionSink, "2"));
    EXPECT_EQ(versionSink.messages, Strings{"GetRomVersion Failed!"});
    EXPECT_EQ(noVersion.calls, (Strings{"Initialize", "GetRomVersion", "UnInitialize"}));
}

} // namespace
} // namespace tindrel
