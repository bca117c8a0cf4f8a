/*
 * Checks ReadFirmwareVersion, which opens the camera and picks three flash addresses from the ROM
 * version bytes. It reads two 10-byte fields and one short field of 4 or 5 bytes, then joins them
 * as short field, first field and second field on separate lines. On success it sends no sink
 * message. Failures to open, read the ROM version or probe memory each send one message and return
 * nothing.
 */
#include "tools/FirmwareVersion.h"

#include "support/CallRecord.h"
#include "support/RecordingSink.h"

#include <cstring>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using Strings = std::vector<std::string>;

// Copies the text without its terminating zero, so a 10-character text fills a 10-byte field
// exactly.
void put(std::vector<std::uint8_t>& storage, std::uint16_t address, const char* text) {
    std::memcpy(storage.data() + address, text, std::strlen(text));
}

std::vector<std::string_view> callNames(const SimulatedCamera& camera) {
    std::vector<std::string_view> names;
    for (const auto& call : camera.calls())
        names.push_back(call.function);
    return names;
}

TEST(FirmwareVersionTest, EachKindOfRomVersionReadsItsOwnAddresses) {
    // The layout depends on all the version bytes, not the tag alone. 748R0 uses the 5-byte short
    // field at 0x01F3 for generation 3 but the 4-byte one at 0x000B for generation 2. 583R0
    // switches layout on byte 7, and 471RO reads the same addresses as 694R0 generation 1.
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
        CameraProfile profile;
        profile.romVersion = c.version;
        auto images = BlankImages(profile);
        put(images.flash, c.field1, "FIELD-ONE!");
        put(images.flash, c.field2, "FIELD-TWO!");
        put(images.flash, c.shortField, "SHORT");
        SimulatedCamera camera(profile, std::move(images));
        test::RecordingSink sink;
        const auto text = ReadFirmwareVersion(camera, sink);
        ASSERT_TRUE(text);
        // A 4-byte short field gives SHOR from the stored SHORT, because only that many bytes are
        // taken.
        const std::string shortText = std::string("SHORT").substr(0, c.shortLength);
        EXPECT_EQ(text->text, shortText + "\nFIELD-ONE!\nFIELD-TWO!");
        EXPECT_EQ(text->caption, "Get F/W Version");
        EXPECT_EQ(text->icon, Icon::Information);
        EXPECT_EQ(camera.calls().back(), (LibraryCall{"UnInitialize_DriverInterface", {}}));
        // For every layout, exactly one 10-byte read starts at the first field's address.
        EXPECT_EQ(
            test::CountCalls(camera, {"ReqToDriver", {request::ReadSerialFlash, c.field1, 10}}), 1);
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(FirmwareVersionTest, AZeroByteEndsAFieldAndAFailedReadLeavesBlanks) {
    CameraProfile profile;
    auto images = BlankImages(profile);
    put(images.flash, 0x0FDA, "V1");
    // The zero after V1 ends that field early, so the text holds V1 rather than ten characters.
    images.flash[0x0FDA + 2] = 0;
    put(images.flash, 0x0FE4, "0123456789");
    put(images.flash, 0x0153, "ABCDE");
    SimulatedCamera camera(profile, images);
    test::RecordingSink sink;
    EXPECT_EQ(ReadFirmwareVersion(camera, sink)->text, "ABCDE\nV1\n0123456789");

    profile.faults = {
        {FaultKind::ReadAt, 0x0FDA}, {FaultKind::ReadAt, 0x0FE4}, {FaultKind::ReadAt, 0x0153}};
    SimulatedCamera failing(profile, images);
    // When every read fails, each field shows as spaces of its full length (5, 10 and 10), and
    // still no message is sent.
    EXPECT_EQ(ReadFirmwareVersion(failing, sink)->text, "     \n          \n          ");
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
    // For 694R0 generation 2 the memory probe decides. A failed probe, kind 2, and kinds 0 and 7
    // each stop right after ProbeMem, send their own message and close the device.
    for (const auto& c : cases) {
        CameraProfile profile;
        profile.romVersion = {'6', '9', '4', 'R', '0', 2, 0, 0};
        if (!c.probeWorks)
            profile.faults = {{FaultKind::Probe, 0}};
        profile.memory = static_cast<MemoryKind>(c.kind);
        SimulatedCamera camera(profile, BlankImages(profile));
        test::RecordingSink sink;
        EXPECT_FALSE(ReadFirmwareVersion(camera, sink));
        EXPECT_EQ(sink.messages, Strings{c.message});
        EXPECT_EQ(callNames(camera),
                  (std::vector<std::string_view>{"Initialize_DriverInterface", "GetRomVersion",
                                                 "ProbeMem", "UnInitialize_DriverInterface"}));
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
    // Open results -1, -2 and 0 each map to their own message. Result 2 opens the device, so the
    // GetRomVersion fault gets reported instead.
    for (const auto& c : cases) {
        CameraProfile profile;
        profile.openResult = c.openResult;
        if (!c.versionWorks)
            profile.faults = {{FaultKind::RomVersion, 0}};
        SimulatedCamera camera(profile, BlankImages(profile));
        test::RecordingSink sink;
        EXPECT_FALSE(ReadFirmwareVersion(camera, sink));
        EXPECT_EQ(sink.messages, Strings{c.message});
    }
}

} // namespace
} // namespace tindrel
