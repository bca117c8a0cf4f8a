/*
 * Checks how EraseSector reads the sector text, the exact sequence of library calls it makes
 * around the erase, and that only the addressed 0x1000-byte sector turns to 0xFF. The version-read
 * failure path stops before any flash work.
 */
#include "tools/SectorErase.h"

#include "support/CallRecord.h"
#include "support/RecordingSink.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using test::Calls;
using test::kClose;
using test::kOpen;
using test::kRomVersion;
using Strings = std::vector<std::string>;

// A flash programmed all over.
SimulatedCamera programmedCamera(std::vector<Fault> faults = {}) {
    // Every flash byte is programmed to 0x00, so any 0xFF left afterwards is the work of the
    // erase.
    CameraProfile profile;
    profile.faults = std::move(faults);
    auto images = BlankImages(profile);
    std::fill(images.flash.begin(), images.flash.end(), 0x00);
    return SimulatedCamera(profile, std::move(images));
}

// Sector n spans bytes n*0x1000 through n*0x1000+0xFFF.
bool sectorErased(const SimulatedCamera& camera, int sector) {
    return std::ranges::all_of(
        camera.flash().subspan(static_cast<std::size_t>(sector) * 0x1000, 0x1000),
        [](auto b) { return b == 0xFF; });
}

TEST(SectorEraseTest, TheEditIsReadAsHexAndNamedInDecimal) {
    // There is no range check: the library gets the low eight bits, and the camera refuses a
    // sector beyond its sixteen.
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
        {"123", 0x23, "Sector 291 Erase Failed!"},
        {"ffffffff", 0xFF, "Sector -1 Erase Failed!"},
    };
    // Parsing stops at the first non-hex character, so "3g" is 3 and "0x5" is 0. The message shows
    // the full value in decimal ("123" is 291, "ffffffff" is -1), while SectorEraseSF gets only
    // the low byte, 0x23 or 0xFF.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto camera = programmedCamera();
        test::RecordingSink sink;
        EXPECT_EQ(EraseSector(camera, sink, c.text), c.sector < 16);
        EXPECT_EQ(sink.messages, Strings{c.message});
        EXPECT_EQ(camera.calls(), (Calls{kOpen,
                                         kRomVersion,
                                         {"ReqToDriver", {request::ReadSerialFlash, 0xC034, 1}},
                                         {"SetWriteProtect", {0, 0xFFFF, 0x00}},
                                         {"SectorEraseSF", {c.sector}},
                                         kClose}));
        // Exactly 0x1000 bytes of 0xFF means that one sector alone was erased; a refused sector
        // leaves none.
        const auto erased = std::ranges::count(camera.flash(), 0xFF);
        EXPECT_EQ(erased, c.sector < 16 ? 0x1000 : 0);
        // For the refused cases the modulo maps to sectors 3 and 15, which must stay programmed.
        EXPECT_EQ(sectorErased(camera, c.sector % 16), c.sector < 16);
    }
}

TEST(SectorEraseTest, FailuresAreReported) {
    auto camera = programmedCamera({{FaultKind::Erase, 0}});
    test::RecordingSink sink;
    EXPECT_FALSE(EraseSector(camera, sink, "2"));
    EXPECT_EQ(sink.messages, Strings{"Sector 2 Erase Failed!"});
    EXPECT_FALSE(sectorErased(camera, 2));

    // A failed version read ends the run right after that call, with no flash read, protect change
    // or erase.
    auto noVersion = programmedCamera({{FaultKind::RomVersion, 0}});
    test::RecordingSink versionSink;
    EXPECT_FALSE(EraseSector(noVersion, versionSink, "2"));
    EXPECT_EQ(versionSink.messages, Strings{"GetRomVersion Failed!"});
    EXPECT_EQ(noVersion.calls(), (Calls{kOpen, kRomVersion, kClose}));
}

} // namespace
} // namespace tindrel
