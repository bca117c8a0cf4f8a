/*
 * Checks the simulated camera's serial flash port from the host side. A PortDriver drives the port
 * registers of a SimulatedCamera built from a chip profile, and the tests compare the answers read
 * back, the frames the camera records and the flash contents. The parameterised suite replays
 * identification frames for each chip. PortTest builds a fresh camera per case through make(),
 * which reads the faults member, so faults must be set before make() is called. Erase cases fill
 * the flash with 0x00 first, so erased(), which wants every byte to be 0xFF, only passes after an
 * erase has really run.
 */
#include "device/sim/SimTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace tindrel {
namespace {

using test::Bytes;
using test::PortDriver;

// The identification commands as the bus carries them, each with the answer the part gives;
// frames that reach no answering command read an idle bus.
struct AnswerCase {
    std::string_view chip;
    std::vector<FlashFrame> frames;
};

// Lets gtest name each parameterised case by its chip string instead of printing the whole frame
// list.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.chip;
}

class IdentificationAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(IdentificationAnswers, ComeFromThePartAndEachFrameIsRecorded) {
    auto camera = test::OpenCamera(test::ProfileWithChip(GetParam().chip));
    PortDriver port(*camera);
    // The mode goes on before any chip select; a select made while the mode is off produces no
    // frame, as NothingIsOnTheBusWithoutModeOrChipSelect shows.
    port.mode(true);
    for (const auto& frame : GetParam().frames)
        EXPECT_EQ(port.frame(frame.sent, frame.received.size()), frame.received);
    // Switching the mode off ends the last frame, so the camera's full record of sent bytes and
    // answers can be compared with the table.
    port.mode(false);
    EXPECT_EQ(camera->flashFrames(), GetParam().frames);
}

// An idle bus reads 0xFF on every byte, so these are the answers to commands the part leaves
// unanswered.
const Bytes kNone2{0xFF, 0xFF};
const Bytes kNone3{0xFF, 0xFF, 0xFF};
// Frames whose command the selected part ignores, each read to the length the identification step
// uses.
const FlashFrame kNoJedec{{0x9F}, kNone3};
const FlashFrame kNoAt25{{0x15}, kNone2};
const FlashFrame kNoStatus{{0xD7}, kNone2};
const FlashFrame kNoLegacy{{0x90, 0, 0, 0}, kNone2};
const FlashFrame kNoSignature{{0xAB, 0, 0, 0}, kNone2};

// The two cases for the same chip show a 0x7F-led answer in two ways: read as three bytes and then
// four, and read once as five bytes, where the fifth byte is idle.
INSTANTIATE_TEST_SUITE_P(
    FlashCommandPort, IdentificationAnswers,
    ::testing::Values(
        AnswerCase{"MXIC: MX25L8005", {{{0x9F}, {0xC2, 0x20, 0x14}}, kNoAt25, kNoLegacy}},
        AnswerCase{"WINBOND: W25X40", {{{0x9F}, {0xEF, 0x30, 0x13}}}},
        AnswerCase{"PMC: PM25LV010",
                   {{{0x9F}, {0x7F, 0x9D, 0x7C}}, {{0x9F}, {0x7F, 0x9D, 0x7C, 0x00}}}},
        AnswerCase{"PMC: PM25LV010", {{{0x9F}, {0x7F, 0x9D, 0x7C, 0x00, 0xFF}}}},
        AnswerCase{"SST: SST25VF010",
                   {kNoJedec, kNoAt25, kNoStatus, {{0x90, 0, 0, 0}, {0xBF, 0x49}}}},
        AnswerCase{"AT: AT25F1024", {kNoJedec, {{0x15}, {0x1F, 0x60}}}},
        AnswerCase{"AT: AT45DB041", {kNoJedec, kNoAt25, {{0xD7}, {0x1C, 0x1C}}}},
        AnswerCase{"PMC: PM25LV040", {kNoJedec, kNoLegacy, {{0xAB, 0, 0, 0}, {0x9D, 0x7E}}}},
        AnswerCase{"OTHER: JEDEC 45 20 10, 90 BF 48",
                   {{{0x9F}, {0x45, 0x20, 0x10}}, kNoAt25, {{0x90, 0, 0, 0}, {0xBF, 0x48}}}},
        AnswerCase{"UNKNOWN", {kNoJedec, kNoAt25, kNoStatus, kNoLegacy, kNoSignature}}));

class PortTest : public ::testing::Test {
protected:
    // Replaces any earlier camera and driver with new ones for the chip. Status overrides the
    // part's status byte unless it is nullopt, and fill sets every flash byte, so erase results
    // are visible.
    void make(std::string_view chip, std::optional<std::uint8_t> status, std::uint8_t fill = 0x00) {
        auto profile = test::ProfileWithChip(chip);
        profile.flashStatus = status;
        profile.faults = faults;
        auto images = BlankImages(profile);
        std::fill(images.flash.begin(), images.flash.end(), fill);
        camera = std::make_unique<SimulatedCamera>(profile, std::move(images));
        camera->Initialize_DriverInterface();
        port = std::make_unique<PortDriver>(*camera);
    }
    // True only when every flash byte is 0xFF; with make's default fill of 0x00, a skipped or
    // partial erase shows as false.
    bool erased() const {
        return std::all_of(camera->flash().begin(), camera->flash().end(),
                           [](std::uint8_t b) { return b == 0xFF; });
    }

    std::vector<Fault> faults;
    std::unique_ptr<SimulatedCamera> camera;
    std::unique_ptr<PortDriver> port;
};

// A chip erase is write enable (0x06) and then a one-byte frame of one of the part's own erase
// commands; the page-oriented parts take none.
TEST_F(PortTest, AChipEraseNeedsWriteEnableAndACommandOfThePart) {
    // Each row is one fresh camera with status 0x00 and the frames sent, and erases says whether
    // the flash must end up all 0xFF. The failing rows show four rules: the erase needs a 0x06
    // before it, the erase must be a one-byte frame, a 0x04 frame in between stops it, and the
    // command must be one the part accepts.
    const struct {
        std::string_view chip;
        std::vector<Bytes> frames;
        bool erases;
    } cases[] = {
        {"MXIC: MX25L8005", {{0x06}, {0x60}}, true},
        {"MXIC: MX25L8005", {{0x06}, {0xC7}}, true},
        {"ST: STM25P10", {{0x06}, {0xC7}}, true},
        {"AT: AT25F512", {{0x06}, {0x62}}, true},
        {"UNKNOWN", {{0x06}, {0x60}}, true},
        {"MXIC: MX25L8005", {{0x60}}, false},
        {"MXIC: MX25L8005", {{0x06}, {0x04}, {0x60}}, false},
        {"MXIC: MX25L8005", {{0x06}, {0x62}}, false},
        {"MXIC: MX25L8005", {{0x06}, {0x60, 0x00}}, false},
        {"ST: STM25P10", {{0x06}, {0x60}}, false},
        {"AT: AT25F512", {{0x06}, {0x60}}, false},
        {"AT: AT45DB041", {{0x06}, {0x60}}, false},
        {"AT: AT45DB041", {{0x06}, {0xC7}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chip) + " " + ::testing::PrintToString(c.frames));
        // Status 0x00 leaves both block protect bits clear, so only the frames decide the outcome.
        make(c.chip, 0x00);
        port->frames(c.frames);
        // The camera records the sent bytes exactly as given, including those of the frames it
        // rejects.
        EXPECT_EQ(test::SentFrames(*camera), c.frames);
        EXPECT_EQ(erased(), c.erases);
    }
}

TEST_F(PortTest, BlockProtectionKeepsTheChipUntilTheStatusIsWritten) {
    // 0x0C sets both block protect bits. The first erase changes nothing; after the status write
    // {0x01, 0x00} clears them, the same erase works and the status reads 0x00 through both the
    // port and the camera.
    make("MXIC: MX25L8005", 0x0C);
    EXPECT_EQ(port->blockProtectStatus(), 0x0C);
    port->frames({{0x06}, {0x60}});
    EXPECT_FALSE(erased());

    port->frames({{0x06}, {0x01, 0x00}, {0x06}, {0x60}});
    EXPECT_TRUE(erased());
    EXPECT_EQ(port->blockProtectStatus(), 0x00);
    EXPECT_EQ(camera->flashStatus(), 0x00);
}

TEST_F(PortTest, EitherBlockProtectBitAloneProtects) {
    // Each of 0x04 and 0x08 alone blocks the erase, so the guard checks for either bit, not for
    // both.
    for (std::uint8_t status : {0x04, 0x08}) {
        make("WINBOND: W25X40", status);
        EXPECT_EQ(port->blockProtectStatus(), status);
        port->frames({{0x06}, {0xC7}});
        EXPECT_FALSE(erased()) << int(status);
    }
}

TEST_F(PortTest, SstPowersUpProtectedAndItsStatusWriteNeedsAnEnable) {
    // With nullopt the part starts with both block protect bits set. A status write without 0x50
    // before it is ignored; with 0x50 first, the same erase goes through.
    make("SST: SST25VF010", std::nullopt);
    EXPECT_EQ(port->blockProtectStatus() & 0x0C, 0x0C);
    port->frames({{0x01, 0x00}, {0x06}, {0x60}});
    EXPECT_FALSE(erased());
    EXPECT_EQ(camera->flashStatus() & 0x0C, 0x0C);

    port->frames({{0x50}, {0x01, 0x00}, {0x06}, {0x60}});
    EXPECT_TRUE(erased());
}

TEST_F(PortTest, SetWriteProtectLiftsAndRestoresTheBlockProtection) {
    make("MXIC: MX25L8005", 0x0C);
    // status starts at 0xFFFF and protection at 0x5A. This shows that lifting overwrites status
    // with the chip's 0x0C and clears the chip, and that restoring passes protection unchanged
    // into the recorded call.
    std::uint16_t status = 0xFFFF;
    std::uint8_t protection = 0x5A;
    camera->SetWriteProtect(false, status, protection);
    EXPECT_EQ(status, 0x0C);
    EXPECT_EQ(camera->flashStatus(), 0x00);
    port->frames({{0x06}, {0x60}});
    EXPECT_TRUE(erased());

    camera->SetWriteProtect(true, status, protection);
    EXPECT_EQ(camera->flashStatus(), 0x0C);
    EXPECT_EQ(camera->calls().back(), (LibraryCall{"SetWriteProtect", {1, 0x0C, 0x5A}}));
}

TEST_F(PortTest, RestoringWithAnUntouchedWordChangesNothing) {
    make("MXIC: MX25L8005", 0x00);
    // 0xFFFF is the word a lift never wrote; restoring with it leaves the chip status at 0x00.
    std::uint16_t status = 0xFFFF;
    std::uint8_t protection = 0;
    camera->SetWriteProtect(true, status, protection);
    EXPECT_EQ(camera->flashStatus(), 0x00);
}

TEST_F(PortTest, StatusShowsTheWriteEnableLatch) {
    make("MXIC: MX25L8005", 0x00);
    // A lone 0x06 sets the write enable latch, bit 0x02, and both the port status read and
    // SF_CMDread_Status report it.
    port->frames({{0x06}});
    EXPECT_EQ(port->blockProtectStatus(), 0x02);
    std::uint8_t status = 0;
    camera->SF_CMDread_Status(status);
    EXPECT_EQ(status, 0x02);
}

TEST_F(PortTest, TheStatusReadFrameEndsWhenTheModeIsSwitchedOff) {
    make("MXIC: MX25L8005", 0x0C);
    // blockProtectStatus switches the mode off without releasing chip select. The recorded frame
    // still closes with its one answer byte, and a later 0x9F frame reads a clean JEDEC answer.
    port->blockProtectStatus();
    EXPECT_EQ(camera->flashFrames().back(), (FlashFrame{{0x05}, {0x0C}}));
    port->mode(true);
    EXPECT_EQ(port->frame({0x9F}, 3), (Bytes{0xC2, 0x20, 0x14}));
}

TEST_F(PortTest, NothingIsOnTheBusWithoutModeOrChipSelect) {
    make("MXIC: MX25L8005", 0x00);
    port->select(); // the mode is still off
    port->send(0x9F);
    EXPECT_EQ(port->receive(), 0xFF);
    port->mode(true);
    EXPECT_EQ(port->receive(), 0xFF); // selected before the mode was on: no frame
    port->release();
    EXPECT_TRUE(camera->flashFrames().empty());
}

TEST_F(PortTest, AnErasingFaultKeepsTheChipErasesFromTakingEffect) {
    // An Erase fault with argument 0 makes an otherwise valid erase sequence leave the flash
    // untouched.
    faults = {{FaultKind::Erase, 0}};
    make("MXIC: MX25L8005", 0x00);
    port->frames({{0x06}, {0x60}});
    EXPECT_FALSE(erased());
}

TEST_F(PortTest, RegistersKeepWhatIsWrittenToThem) {
    make("MXIC: MX25L8005", 0x00);
    // The registers act as plain storage: 0x2001 was never written and reads 0x00, and each write
    // is also recorded as a ProcWriteToASIC library call with its register and value.
    port->write(0x1087, 0xD7);
    port->write(0x1093, 0x01);
    port->write(0x1040, 0x00);
    port->write(0x2000, 0x42);
    EXPECT_EQ(port->read(0x1087), 0xD7);
    EXPECT_EQ(port->read(0x1093), 0x01);
    EXPECT_EQ(port->read(0x2000), 0x42);
    EXPECT_EQ(port->read(0x2001), 0x00);
    EXPECT_EQ(camera->calls()[3], (LibraryCall{"ProcWriteToASIC", {0x1040, 0x00}}));
}

TEST_F(PortTest, TheAt25fsCapacityStaysInTheReceiveRegister) {
    make("AT: AT25FS040", 0x00);
    port->mode(true);
    // 0x1083 is the receive register. After the three-byte JEDEC frame it still holds 0x04, which
    // FlashToolDriver::identify reads as the capacity when the maker byte is 0x1F.
    port->frame({0x9F}, 3);
    EXPECT_EQ(port->read(0x1083), 0x04);
}

} // namespace
} // namespace tindrel
