#include "device/sim/SimTestSupport.h"
#include "tools/IdentifyFlash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::BlockProtectStatus;
using test::EraseWith;

struct IdentifyCase {
    std::string_view chip;
    FlashFamily family;
    std::string_view name;
    std::vector<FlashFrame> frames; // as the bus saw them
};

void PrintTo(const IdentifyCase& c, std::ostream* out) {
    *out << c.chip;
}

class Identification : public ::testing::TestWithParam<IdentifyCase> {};

TEST_P(Identification, AnswersAsThePartDoesAndRecordsEachFrame) {
    auto camera = test::OpenCamera(test::ProfileWithChip(GetParam().chip));
    auto found = IdentifyFlash(*camera);
    EXPECT_EQ(found.family, GetParam().family);
    EXPECT_EQ(FlashModelText(found.model), GetParam().name);
    EXPECT_EQ(camera->flashFrames(), GetParam().frames);
}

const Bytes kNone2{0xFF, 0xFF};
const Bytes kNone3{0xFF, 0xFF, 0xFF};

INSTANTIATE_TEST_SUITE_P(
    FlashCommandPort, Identification,
    ::testing::Values(IdentifyCase{"MXIC: MX25L8005",
                                   FlashFamily::Mxic,
                                   "MXIC: MX25L8005",
                                   {{{0x9F}, {0xC2, 0x20, 0x14}}}},
                      IdentifyCase{"WINBOND: W25X40",
                                   FlashFamily::Winbond,
                                   "WINBOND: W25X40",
                                   {{{0x9F}, {0xEF, 0x30, 0x13}}}},
                      IdentifyCase{
                          "PMC: PM25LV010",
                          FlashFamily::Pmc,
                          "PMC: PM25LV010",
                          {{{0x9F}, {0x7F, 0x9D, 0x7C}}, {{0x9F}, {0x7F, 0x9D, 0x7C, 0x00}}}},
                      IdentifyCase{"SST: SST25VF010",
                                   FlashFamily::Sst,
                                   "SST: SST25VF010",
                                   {{{0x9F}, kNone3},
                                    {{0x15}, kNone2},
                                    {{0xD7}, kNone2},
                                    {{0x90, 0, 0, 0}, {0xBF, 0x49}}}},
                      IdentifyCase{"AT: AT25F1024",
                                   FlashFamily::At25f,
                                   "AT: AT25F1024",
                                   {{{0x9F}, kNone3}, {{0x15}, {0x1F, 0x60}}}},
                      IdentifyCase{"AT: AT45DB041",
                                   FlashFamily::At45db,
                                   "AT: AT45DB041",
                                   {{{0x9F}, kNone3}, {{0x15}, kNone2}, {{0xD7}, {0x1C, 0x1C}}}},
                      IdentifyCase{"UNKNOWN",
                                   FlashFamily::None,
                                   "UNKNOWN",
                                   {{{0x9F}, kNone3},
                                    {{0x15}, kNone2},
                                    {{0xD7}, kNone2},
                                    {{0x90, 0, 0, 0}, kNone2},
                                    {{0xAB, 0, 0, 0}, kNone2}}}));

class PortTest : public ::testing::Test {
protected:
    void make(std::string_view chip, std::optional<std::uint8_t> status, std::uint8_t fill = 0x00) {
        auto profile = test::ProfileWithChip(chip);
        profile.flashStatus = status;
        profile.faults = faults;
        auto images = BlankImages(profile);
        std::fill(images.flash.begin(), images.flash.end(), fill);
        camera = std::make_unique<SimulatedCamera>(profile, std::move(images));
        camera->Initialize_DriverInterface();
    }
    bool erased() const {
        return std::all_of(camera->flash().begin(), camera->flash().end(),
                           [](std::uint8_t b) { return b == 0xFF; });
    }
    std::uint8_t reg(std::uint16_t address) {
        std::uint8_t value = 0;
        camera->ProcReadFromASIC(address, value);
        return value;
    }

    std::vector<Fault> faults;
    std::unique_ptr<SimulatedCamera> camera;
};

TEST_F(PortTest, EraseSequencesOfEachFamilyAreRecordedAndErase) {
    struct Case {
        std::string_view chip;
        std::vector<Bytes> frames;
    };
    const std::vector<Case> cases{
        {"MXIC: MX25L8005", {{0x06}, {0x60}}},
        {"WINBOND: W25X40", {{0x06}, {0xC7}}},
        {"PMC: PM25LV010", {{0x06}, {0xC7}}},
        {"SST: SST25VF010", {{0x50}, {0x01, 0x00}, {0x06}, {0x60}}},
        {"AT: AT25F512", {{0x06}, {0x62}}},
        {"UNKNOWN", {{0x06}, {0x60}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chip));
        make(c.chip, std::nullopt);
        EraseWith(*camera, c.frames);
        EXPECT_EQ(test::SentFrames(*camera), c.frames);
        EXPECT_TRUE(erased());
    }
}

TEST_F(PortTest, ChipEraseNeedsWriteEnableAndTheCommandsOfThePart) {
    const std::vector<std::pair<std::string_view, std::vector<Bytes>>> refused{
        {"MXIC: MX25L8005", {{0x60}}},         {"MXIC: MX25L8005", {{0x06}, {0x04}, {0x60}}},
        {"MXIC: MX25L8005", {{0x06}, {0x62}}}, {"ST: STM25P10", {{0x06}, {0x60}}},
        {"AT: AT25F512", {{0x06}, {0x60}}},    {"MXIC: MX25L8005", {{0x06}, {0x60, 0x00}}},
    };
    for (const auto& [chip, frames] : refused) {
        SCOPED_TRACE(std::string(chip));
        make(chip, 0x00);
        EraseWith(*camera, frames);
        EXPECT_FALSE(erased());
    }
}

TEST_F(PortTest, BlockProtectionKeepsTheChipUntilTheStatusIsWritten) {
    make("MXIC: MX25L8005", 0x0C);
    EXPECT_EQ(BlockProtectStatus(*camera), 0x0C);
    EraseWith(*camera, {{0x06}, {0x60}});
    EXPECT_FALSE(erased());

    EraseWith(*camera, {{0x06}, {0x01, 0x00}, {0x06}, {0x60}});
    EXPECT_TRUE(erased());
    EXPECT_EQ(BlockProtectStatus(*camera), 0x00);
    EXPECT_EQ(camera->flashStatus(), 0x00);
}

TEST_F(PortTest, EitherBlockProtectBitAloneProtects) {
    for (std::uint8_t status : {0x04, 0x08}) {
        make("WINBOND: W25X40", status);
        EXPECT_EQ(BlockProtectStatus(*camera), status);
        EraseWith(*camera, {{0x06}, {0xC7}});
        EXPECT_FALSE(erased()) << int(status);
    }
}

TEST_F(PortTest, SstPowersUpProtectedAndItsStatusWriteNeedsAnEnable) {
    make("SST: SST25VF010", std::nullopt);
    EXPECT_EQ(BlockProtectStatus(*camera) & 0x0C, 0x0C);
    EraseWith(*camera, {{0x01, 0x00}, {0x06}, {0x60}});
    EXPECT_FALSE(erased());
    EXPECT_EQ(camera->flashStatus() & 0x0C, 0x0C);

    EraseWith(*camera, {{0x50}, {0x01, 0x00}, {0x06}, {0x60}});
    EXPECT_TRUE(erased());
}

TEST_F(PortTest, SetWriteProtectLiftsAndRestoresTheBlockProtection) {
    make("MXIC: MX25L8005", 0x0C);
    std::uint16_t status = 0xFFFF;
    std::uint8_t protection = 0x5A;
    camera->SetWriteProtect(false, status, protection);
    EXPECT_EQ(status, 0x0C);
    EXPECT_EQ(camera->flashStatus(), 0x00);
    EraseWith(*camera, {{0x06}, {0x60}});
    EXPECT_TRUE(erased());

    camera->SetWriteProtect(true, status, protection);
    EXPECT_EQ(camera->flashStatus(), 0x0C);
    EXPECT_EQ(camera->calls().back(), (LibraryCall{"SetWriteProtect", {1, 0x0C, 0x5A}}));
}

TEST_F(PortTest, RestoringWithAnUntouchedWordChangesNothing) {
    make("MXIC: MX25L8005", 0x00);
    std::uint16_t status = 0xFFFF;
    std::uint8_t protection = 0;
    camera->SetWriteProtect(true, status, protection);
    EXPECT_EQ(camera->flashStatus(), 0x00);
}

TEST_F(PortTest, StatusShowsTheWriteEnableLatch) {
    make("MXIC: MX25L8005", 0x00);
    EraseWith(*camera, {{0x06}});
    EXPECT_EQ(BlockProtectStatus(*camera), 0x02);
    std::uint8_t status = 0;
    camera->SF_CMDread_Status(status);
    EXPECT_EQ(status, 0x02);
}

TEST_F(PortTest, TheStatusReadFrameEndsWhenTheModeIsSwitchedOff) {
    make("MXIC: MX25L8005", 0x0C);
    BlockProtectStatus(*camera);
    EXPECT_EQ(camera->flashFrames().back(), (FlashFrame{{0x05}, {0x0C}}));
    EXPECT_EQ(IdentifyFlash(*camera).model, 5);
}

TEST_F(PortTest, NothingIsOnTheBusWithoutModeOrChipSelect) {
    make("MXIC: MX25L8005", 0x00);
    SerialFlashPort port(*camera);
    port.select(); // the mode is still off
    port.send(0x9F);
    EXPECT_EQ(port.receive(), 0xFF);
    port.setAccessMode(true);
    EXPECT_EQ(port.receive(), 0xFF); // selected before the mode was on: no frame
    port.release();
    EXPECT_TRUE(camera->flashFrames().empty());
}

TEST_F(PortTest, AnErasingFaultKeepsTheChipErasesFromTakingEffect) {
    faults = {{FaultKind::Erase, 0}};
    make("MXIC: MX25L8005", 0x00);
    EraseWith(*camera, {{0x06}, {0x60}});
    EXPECT_FALSE(erased());
}

TEST_F(PortTest, RegistersKeepWhatIsWrittenToThem) {
    make("MXIC: MX25L8005", 0x00);
    camera->ProcWriteToASIC(0x1087, 0xD7);
    camera->ProcWriteToASIC(0x1093, 0x01);
    camera->ProcWriteToASIC(0x1040, 0x00);
    camera->ProcWriteToASIC(0x2000, 0x42);
    EXPECT_EQ(reg(0x1087), 0xD7);
    EXPECT_EQ(reg(0x1093), 0x01);
    EXPECT_EQ(reg(0x2000), 0x42);
    EXPECT_EQ(reg(0x2001), 0x00);
    EXPECT_THAT(camera->calls(),
                ::testing::Contains(LibraryCall{"ProcWriteToASIC", {0x1040, 0x00}}));
}

TEST_F(PortTest, TheAt25fsCapacityStaysInTheReceiveRegister) {
    make("AT: AT25FS040", 0x00);
    SerialFlashPort port(*camera);
    port.setAccessMode(true);
    port.frame({0x9F}, 3);
    EXPECT_EQ(reg(0x1083), 0x04);
}

} // namespace
} // namespace tindrel
