/*
 * Runs several flash tools against simulated cameras that emulate particular flash chips, checking
 * what reaches the chip rather than only the messages. The helper seeds the first sector with 0x5A
 * so any erase shows as 0xFF. sentTail pulls the last frames the camera's port received. Each tool
 * opens and closes the camera itself, except EraseCheck, which expects the caller to have opened
 * it.
 */
#include "device/sim/SimulatedCamera.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"
#include "tools/ChipErase.h"
#include "tools/EraseCheck.h"
#include "tools/FlashStatus.h"
#include "tools/RomDump.h"
#include "tools/SectorErase.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace tindrel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

// Discards the phase and protection updates the erase tools report, since these tests check only
// results and port traffic.
class NoDisplay : public EraseDisplay {
public:
    void showPhase(ErasePhase) override {}
    void showProtection(std::uint8_t) override {}
};

// A Fixed694 camera with the named flash chip and a programmed first sector.
std::unique_ptr<SimulatedCamera> cameraWith(std::string_view chip,
                                            std::optional<std::uint8_t> status = std::nullopt) {
    CameraProfile profile;
    profile.flashChip = std::string(chip);
    // When a status byte is given, it is what the emulated chip reports from its status register.
    profile.flashStatus = status;
    CameraImages images = BlankImages(profile);
    // Only the first 0x1000 bytes are programmed, so checks at offsets 0 and 0x800 both fall
    // inside that sector.
    std::fill_n(images.flash.begin(), 0x1000, 0x5A);
    return std::make_unique<SimulatedCamera>(profile, std::move(images));
}

std::vector<Bytes> sentTail(const SimulatedCamera& camera, std::size_t count) {
    const auto& frames = camera.flashFrames();
    std::vector<Bytes> sent;
    // The min keeps the start at frames.begin() when fewer frames were sent than asked for, so the
    // result is then every frame sent.
    for (auto it = frames.end() - static_cast<std::ptrdiff_t>(std::min(count, frames.size()));
         it != frames.end(); ++it)
        sent.push_back(it->sent);
    return sent;
}

TEST(SimulatedCameraToolsTest, EveryModelOfTheChipTableIsNamedByGetSfType) {
    // Every name in the model table must round-trip through identification and FlashModelText,
    // leaving the camera closed and the sink empty.
    for (const auto& entry : FlashModelNames()) {
        SCOPED_TRACE(entry.name);
        auto camera = cameraWith(entry.name);
        test::RecordingSink sink;
        const auto identity = IdentifyConnectedFlash(*camera, sink);
        ASSERT_TRUE(identity);
        EXPECT_EQ(FlashModelText(identity->model), entry.name);
        EXPECT_FALSE(camera->isOpen());
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(SimulatedCameraToolsTest, EraseSfSendsEachFamilysFramesToThePort) {
    const std::vector<Bytes> erase60{{0x06}, {0x60}};
    const std::vector<Bytes> eraseC7{{0x06}, {0xC7}};
    const struct {
        const char* chip;
        std::vector<Bytes> frames;
        bool erased;
    } cases[] = {
        {"MXIC: MX25L8005", erase60, true},
        {"ST: STM25P10", eraseC7, true},
        {"ST: STM25P05", eraseC7, true},
        {"SST: SST25VF010", {{0x50}, {0x01, 0x00}, {0x06}, {0x60}}, true},
        {"AT: AT25F1024", {{0x06}, {0x62}}, true},
        {"AT: AT25FS040", erase60, true},
        // The page-oriented parts take no one-byte chip erase; the blank check catches it.
        {"AT: AT45DB041", erase60, false},
        {"WINBOND: W25X40", eraseC7, true},
        {"WINBOND: W25P10", eraseC7, true},
        {"PMC: PM25LV010", eraseC7, true},
        {"PMC: PM25LV040", eraseC7, true},
        {"AMIC: A25L10PT", eraseC7, true},
        {"UNKNOWN", erase60, true},
    };
    // Only the tail of the port traffic is compared, so frames sent before the erase command do
    // not matter. AT45DB041 receives the same frames as the default family but stays unerased, and
    // both the result and the last message report that.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        auto camera = cameraWith(c.chip);
        test::RecordingSink sink;
        NoDisplay display;
        const auto result = EraseSerialFlash(*camera, sink, ChipEraseOptions{}, display);
        EXPECT_EQ(sentTail(*camera, c.frames.size()), c.frames);
        EXPECT_EQ(result.erased, c.erased);
        EXPECT_EQ(camera->flash()[0] == 0xFF, c.erased);
        EXPECT_EQ(sink.messages.back(), c.erased ? "SF Erase OK!" : "SF Erase FAIL!");
        EXPECT_FALSE(camera->isOpen());
    }
}

TEST(SimulatedCameraToolsTest, FixedCommandErasesOnlyWhereThePartKnowsTheCommand) {
    const struct {
        FixedEraseButton button;
        const char* chip;
        bool erased;
    } cases[] = {
        {FixedEraseButton::Mxic, "MXIC: MX25L8005", true},
        {FixedEraseButton::St, "ST: STM25P10", true},
        {FixedEraseButton::Mxic, "ST: STM25P10", false},
        {FixedEraseButton::Sst, "SST: SST25VF512", true},
    };
    // A fixed command erases only a chip that knows it: the Mxic command sent to an ST part leaves
    // the data in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        auto camera = cameraWith(c.chip);
        test::RecordingSink sink;
        NoDisplay display;
        EXPECT_EQ(EraseWithFixedCommand(*camera, sink, c.button, {}, display), c.erased);
        EXPECT_EQ(camera->flash()[0x800] == 0xFF, c.erased);
    }
}

TEST(SimulatedCameraToolsTest, BlockProtectStatusComesFromTheChipsStatusRegister) {
    // Per these cases, protection counts as enabled only when both bits of 0x0C are set; either
    // bit alone reads as disabled.
    const std::pair<std::uint8_t, bool> cases[] = {{0x0C, true}, {0x04, false}, {0x08, false}};
    for (const auto& [status, enabled] : cases) {
        auto camera = cameraWith("MXIC: MX25L8005", status);
        test::RecordingSink sink;
        const auto read = ReadBlockProtectStatus(*camera, sink);
        ASSERT_TRUE(read);
        EXPECT_EQ(BlockProtectEnabled(*read), enabled);
    }
}

TEST(SimulatedCameraToolsTest, AProtectedChipIsErasedOnceTheProtectionIsLifted) {
    // Starting protected (status 0x0C), the erase still succeeds and leaves only the OK message,
    // so lifting the protection adds no message.
    auto camera = cameraWith("WINBOND: W25X40", 0x0C);
    test::RecordingSink sink;
    NoDisplay display;
    EXPECT_TRUE(EraseSerialFlash(*camera, sink, {}, display).erased);
    EXPECT_EQ(sink.messages, Strings{"SF Erase OK!"});
}

TEST(SimulatedCameraToolsTest, SectorEraseAndBlankCheckWorkOnTheFlash) {
    auto camera = cameraWith("MXIC: MX25L8005");
    test::RecordingSink sink;
    EXPECT_TRUE(EraseSector(*camera, sink, "0"));
    EXPECT_EQ(sink.messages, Strings{"Sector 0 Erase OK!"});
    EXPECT_TRUE(
        std::ranges::all_of(camera->flash().first(0x1000), [](auto b) { return b == 0xFF; }));
    // EraseCheck works on a camera that is already open, so the test opens and closes it around
    // the call.
    camera->Initialize_DriverInterface();
    EXPECT_TRUE(EraseCheck(*camera, sink));
    camera->UnInitialize_DriverInterface();
}

TEST(SimulatedCameraToolsTest, RomDumpReadsTheChipsRom) {
    test::TempFolder folder;
    auto camera = cameraWith("MXIC: MX25L8005");
    test::RecordingSink sink;
    // The ROM ends at 0xFFFF: "fff0" to "ffff" reads its last sixteen bytes, and going one past
    // the end fails as a communication error.
    const RomDumpRequest request{"fff0", "ffff", (folder / "SOURCE").string(), false};
    ASSERT_TRUE(DumpRom(*camera, sink, request));
    const auto bytes = test::ReadBytes(folder / "SOURCE-ROM.BIN");
    EXPECT_TRUE(std::ranges::equal(bytes, camera->rom().subspan(0xFFF0)));

    test::RecordingSink beyondSink;
    EXPECT_FALSE(DumpRom(*camera, beyondSink, {"fff0", "10000", request.targetPath, false}));
    EXPECT_EQ(beyondSink.messages, Strings{"ROM communication error!"});
}

} // namespace
} // namespace tindrel
