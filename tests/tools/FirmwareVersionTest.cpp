#include "tools/FirmwareVersion.h"

#include "FakeFlashCamera.h"
#include "support/RecordingSink.h"

#include <cstring>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using Strings = std::vector<std::string>;

void put(std::vector<std::uint8_t>& storage, std::uint16_t address, const char* text) {
    std::memcpy(storage.data() + address, text, std::strlen(text));
}

TEST(FirmwareVersionTest, EachKindOfRomVersionReadsItsOwnAddresses) {
    const struct {
        RomVersionBytes version;
        std::uint16_t field1, field2, shortField;
        std::size_t shortLength;
    } cases[] = {
        {{'7', '4', '8', 'R', '0', 3, 0, 0}, 0x5E0A, 0x5E14, 0x01F3, 5},
        {{'7', '4', '8', 'R', '0', 2, 0, 0}, 0x5E0A, 0x5E14, 0x000B, 4},
        {{'8', '4', '7', 'r', '0', 0, 0, 0}, 0x5E0A, 0x5E14, 0x01F3, 5},
        {{'7', '5', '8', 'R', '0', 9, 0, 0}, 0x1E0A, 0x1E14, 0x01F3, 5},
        {{'6', '3', '7', 'R', '0', 1, 0, 0}, 0x1E0A, 0x1E14, 0x01F3, 5},
        {{'8', '1', '4', 'R', '0', 0, 0, 0}, 0x3E0A, 0x3E14, 0x01F3, 5},
        {{'7', '6', '9', 'R', '0', 0, 0, 0}, 0x3E0A, 0x3E14, 0x01F3, 5},
        {{'8', '2', '5', 'R', '0', 0, 0, 0}, 0x3E0A, 0x3E14, 0x01F3, 5},
        {{'6', '9', '4', 'R', '0', 2, 0, 0}, 0x7E0A, 0x7E14, 0x61F3, 5},
        {{'6', '3', '7', 'R', '0', 2, 0, 0}, 0x7E0A, 0x7E14, 0x61F3, 5},
        {{'6', '3', '7', 'R', '0', 3, 0, 0}, 0x5E0A, 0x5E14, 0x000B, 4},
        {{'6', '9', '4', 'R', '0', 1, 0x20, 5}, 0x0FDA, 0x0FE4, 0x0153, 5},
        {{'6', '9', '4', 'R', '0', 2, 0x20, 0}, 0x5E0A, 0x5E14, 0x000B, 4},
        {{'5', '8', '3', 'R', '0', 1, 0x30, 5}, 0x3E0A, 0x3E14, 0x0153, 5},
        {{'5', '8', '3', 'R', '0', 1, 0x30, 4}, 0x5E0A, 0x5E14, 0x000B, 4},
        {{'4', '7', '1', 'R', 'O', 7, 7, 7}, 0x0FDA, 0x0FE4, 0x0153, 5},
        {{'7', '4', '5', 'R', '0', 1, 0, 0}, 0x5E0A, 0x5E14, 0x000B, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version.begin(), c.version.begin() + 5) + " " +
                     std::to_string(c.version[5]));
        test::FakeFlashCamera camera;
        camera.romVersion = c.version;
        put(camera.storage, c.field1, "FIELD-ONE!");
        put(camera.storage, c.field2, "FIELD-TWO!");
        put(camera.storage, c.shortField, "SHORT");
        test::RecordingSink sink;
        const auto text = ReadFirmwareVersion(camera, sink);
        ASSERT_TRUE(text);
        const std::string shortText = std::string("SHORT").substr(0, c.shortLength);
        EXPECT_EQ(text->text, shortText + "\nFIELD-ONE!\nFIELD-TWO!");
        EXPECT_EQ(text->caption, "Get F/W Version");
        EXPECT_EQ(text->icon, Icon::Information);
        EXPECT_EQ(camera.calls.back(), "UnInitialize");
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(FirmwareVersionTest, AZeroByteEndsAFieldAndAFailedReadLeavesBlanks) {
    test::FakeFlashCamera camera;
    put(camera.storage, 0x0FDA, "V1");
    camera.storage[0x0FDA + 2] = 0;
    put(camera.storage, 0x0FE4, "0123456789");
    put(camera.storage, 0x0153, "ABCDE");
    test::RecordingSink sink;
    EXPECT_EQ(ReadFirmwareVersion(camera, sink)->text, "ABCDE\nV1\n0123456789");

    camera.readsWork = false;
    EXPECT_EQ(ReadFirmwareVersion(camera, sink)->text, "     \n          \n          ");
    EXPECT_TRUE(sink.messages.empty());
}

TEST(FirmwareVersionTest, CompactBackendsNeedSerialFlash) {
    const struct {
        bool probeWorks;
        std::uint8_t kind;
        const char* message;
    } cases[] = {
        {false, 1, "ProbeMem Failed!"},
        {true, 2, "EEPROM mode!"},
        {true, 0, "no memory!"},
        {true, 7, "no memory!"},
    };
    for (const auto& c : cases) {
        test::FakeFlashCamera camera;
        camera.romVersion = {'6', '9', '4', 'R', '0', 2, 0, 0};
        camera.probeWorks = c.probeWorks;
        camera.memoryKind = c.kind;
        test::RecordingSink sink;
        EXPECT_FALSE(ReadFirmwareVersion(camera, sink));
        EXPECT_EQ(sink.messages, Strings{c.message});
        EXPECT_EQ(camera.calls,
                  (Strings{"Initialize", "GetRomVersion", "ProbeMem", "UnInitialize"}));
    }
}

TEST(FirmwareVersionTest, ConnectionFailuresAreReported) {
    const struct {
        int openResult;
        bool versionWorks;
        const char* message;
    } cases[] = {
        {-1, true, "No Device!"},
        {-2, true, "Unknown Backend!"},
        {0, true, "Camera Init Failed!"},
        {2, false, "GetRomVersion Failed!"},
    };
    for (const auto& c : cases) {
        test::FakeFlashCamera camera;
        camera.openResult = c.openResult;
        camera.romVersionWorks = c.versionWorks;
        test::RecordingSink sink;
        EXPECT_FALSE(ReadFirmwareVersion(camera, sink));
        EXPECT_EQ(sink.messages, Strings{c.message});
    }
}

} // namespace
} // namespace tindrel
