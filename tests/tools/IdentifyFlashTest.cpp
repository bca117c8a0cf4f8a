/*
 * Checks IdentifyFlash against every part in the simulated chip table. Each part must land in its
 * expected family and get its expected name from FlashModelText, with every transfer waited for,
 * the access mode ending off and each frame closed. Further tests pin the order of identification
 * commands, the JEDEC continuation retry, one frame's register writes, the access settings written
 * at the end, and the model name table. IdentifyConnectedFlash is checked to open and close the
 * device without reading the ROM version.
 */
#include "tools/IdentifyFlash.h"

#include "device/sim/FlashChips.h"
#include "support/CallRecord.h"
#include "support/RecordingSink.h"
#include "tools/FlashStatus.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace tindrel {

// Lets googletest print a chip parameter by its name in failure messages.
void PrintTo(const FlashChip& chip, std::ostream* out) {
    *out << chip.name;
}

namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;
using test::RegisterWrite;
using Writes = std::vector<RegisterWrite>;
using F = FlashFamily;

// IdentifyFlash is called directly in these tests, so the device is opened here first.
std::unique_ptr<SimulatedCamera> openCamera(std::string_view chip) {
    CameraProfile profile;
    profile.flashChip = std::string(chip);
    auto camera = std::make_unique<SimulatedCamera>(profile, BlankImages(profile));
    camera->Initialize_DriverInterface();
    return camera;
}

// The family every part of the simulated chip table belongs to, and the name Get SF Type shows
// for it: the part's own name, unless the row names another.
struct Expected {
    FlashFamily family;
    // An empty name means the chip's own name is expected.
    std::string_view name = {};
};

// Keyed by chip name. The last rows are parts defined by raw JEDEC or legacy answers, whose
// expected name is another part or UNKNOWN.
const std::map<std::string_view, Expected> kExpected{
    {"UNKNOWN", {F::None}},
    {"MXIC: MX25L512", {F::Mxic}},
    {"MXIC: MX25L1005", {F::Mxic}},
    {"MXIC: MX25L2005", {F::Mxic}},
    {"MXIC: MX25L4005", {F::Mxic}},
    {"MXIC: MX25L8005", {F::Mxic}},
    {"MXIC: MX25L1605", {F::Mxic}},
    {"MXIC: MX25L3205", {F::Mxic}},
    {"MXIC: MX25L6405", {F::Mxic}},
    {"ST: STM25P05", {F::St}},
    {"ST: STM25P10", {F::St}},
    {"AT: AT25F512", {F::At25f}},
    {"AT: AT25F1024", {F::At25f}},
    {"AT: AT25F2048", {F::At25f}},
    {"AT: AT25F4096", {F::At25f}},
    {"AT: AT25FS040", {F::At25fs}},
    {"AT: AT45DB011", {F::At45db}},
    {"AT: AT45DB041", {F::At45db}},
    {"SST: SST25VF512", {F::Sst}},
    {"SST: SST25VF010", {F::Sst}},
    {"WINBOND: W25P10", {F::Winbond}},
    {"WINBOND: W25P20", {F::Winbond}},
    {"WINBOND: W25P40", {F::Winbond}},
    {"WINBOND: W25P80", {F::Winbond}},
    {"WINBOND: W25P16", {F::Winbond}},
    {"WINBOND: W25P32", {F::Winbond}},
    {"WINBOND: W25B40_BB", {F::Winbond}},
    {"WINBOND: W25B40_TB", {F::Winbond}},
    {"WINBOND: W25X10", {F::Winbond}},
    {"WINBOND: W25X20", {F::Winbond}},
    {"WINBOND: W25X40", {F::Winbond}},
    {"WINBOND: W25X80", {F::Winbond}},
    {"PMC: PM25LV512", {F::Pmc}},
    {"PMC: PM25LV010", {F::Pmc}},
    {"PMC: PM25LV020", {F::Pmc}},
    {"PMC: PM25LV040", {F::Pmc}},
    {"AMIC: A25L05PT", {F::Amic}},
    {"AMIC: A25L05PU", {F::Amic}},
    {"AMIC: A25L10PT", {F::Amic}},
    {"AMIC: A25L10PU", {F::Amic}},
    {"AMIC: A25L20PT", {F::Amic}},
    {"AMIC: A25L20PU", {F::Amic}},
    // AMIC parts are named by their capacity byte alone.
    {"AMIC: JEDEC 37 30 21", {F::Amic, "AMIC: A25L10PT"}},
    // MXIC names a model only for memory type 0x20.
    {"MXIC: JEDEC C2 24 14", {F::Mxic, "UNKNOWN"}},
    {"OTHER: JEDEC 45 20 10", {F::UnknownJedec, "UNKNOWN"}},
    // Maker 0 is no maker at all.
    {"OTHER: JEDEC 00 20 10", {F::None, "UNKNOWN"}},
    // An unknown JEDEC maker still lets the legacy commands name the part.
    {"OTHER: JEDEC 45 20 10, 90 BF 48", {F::Sst, "SST: SST25VF512"}},
};

class EveryChip : public ::testing::TestWithParam<FlashChip> {};

std::string chipTestName(const ::testing::TestParamInfo<FlashChip>& info) {
    std::string name(info.param.name);
    // Test names allow only letters, digits and underscores, so every other character becomes _;
    // MXIC: MX25L512 becomes MXIC__MX25L512.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

TEST_P(EveryChip, IsIdentifiedAndNamedByItsAnswers) {
    const auto& chip = GetParam();
    // A chip added to the table fails here until kExpected gets a row for it.
    ASSERT_TRUE(kExpected.contains(chip.name)) << "no expected identity for " << chip.name;
    const Expected& expected = kExpected.at(chip.name);
    auto camera = openCamera(chip.name);
    const FlashIdentity identity = IdentifyFlash(*camera);
    EXPECT_EQ(identity.family, expected.family);
    EXPECT_EQ(FlashModelText(identity.model), expected.name.empty() ? chip.name : expected.name);
    EXPECT_TRUE(test::EveryTransferIsWaitedFor(*camera));
    const auto writes = test::RegisterWrites(*camera);
    const auto lastMode =
        std::ranges::find(writes.rbegin(), writes.rend(), 0x1080, &test::RegisterWrite::first);
    ASSERT_NE(lastMode, writes.rend());
    EXPECT_EQ(lastMode->second, 0); // the access mode ends off
    EXPECT_EQ(std::ranges::count(writes, RegisterWrite{0x1091, 0}),
              static_cast<std::ptrdiff_t>(camera->flashFrames().size())); // each frame released
}

// Runs the chip test once for each entry of FlashChips, named by chipTestName.
INSTANTIATE_TEST_SUITE_P(SimulatedChips, EveryChip, ::testing::ValuesIn(FlashChips()),
                         chipTestName);

TEST(IdentifyFlashTest, EveryModelNameHasAPartInTheSimulatedChipTable) {
    std::set<std::string_view> parts;
    for (const auto& chip : FlashChips())
        parts.insert(chip.name);
    for (const auto& model : FlashModelNames())
        EXPECT_TRUE(parts.contains(model.name)) << model.name;
    // Together with the contains check in each chip test, equal sizes mean kExpected and the chip
    // table hold the same names.
    EXPECT_EQ(kExpected.size(), FlashChips().size());
}

TEST(IdentifyFlashTest, GetSfTypeNamesThePartWithoutReadingTheRomVersion) {
    CameraProfile profile;
    profile.flashChip = "WINBOND: W25X40";
    // The ROM version fault would fail any tool that reads it, so success shows the version is
    // never asked for.
    profile.faults = {{FaultKind::RomVersion, 0}};
    SimulatedCamera camera(profile, BlankImages(profile));
    test::RecordingSink sink;
    const auto identity = IdentifyConnectedFlash(camera, sink);
    ASSERT_TRUE(identity);
    EXPECT_EQ(FlashModelText(identity->model), "WINBOND: W25X40");
    EXPECT_EQ(test::DeviceCalls(camera), (std::vector<LibraryCall>{
                                             {"Initialize_DriverInterface", {}},
                                             {"UnInitialize_DriverInterface", {}},
                                         }));
    EXPECT_FALSE(camera.isOpen());
    EXPECT_TRUE(sink.messages.empty());
}

TEST(IdentifyFlashTest, AnUnknownChipIsAskedEveryCommandInOrder) {
    auto camera = openCamera("UNKNOWN");
    IdentifyFlash(*camera);
    // Since nothing answers, each identification command is sent once in this order: 0x9F, 0x15,
    // 0xD7, then 0x90 and 0xAB, each of the last two with three zero bytes.
    EXPECT_EQ(test::SentFrames(*camera),
              (Frames{{0x9F}, {0x15}, {0xD7}, {0x90, 0x00, 0x00, 0x00}, {0xAB, 0x00, 0x00, 0x00}}));
}

TEST(IdentifyFlashTest, TheContinuationCodeAsksTheJedecIdAgainAndStopsThere) {
    auto camera = openCamera("PMC: PM25LV010");
    IdentifyFlash(*camera);
    // The first answer starts with the continuation code 0x7F, so the id is asked again with a
    // fourth byte received. Identification then ends without any other command.
    EXPECT_EQ(camera->flashFrames(), (std::vector<FlashFrame>{{{0x9F}, {0x7F, 0x9D, 0x7C}},
                                                              {{0x9F}, {0x7F, 0x9D, 0x7C, 0x00}}}));
}

TEST(IdentifyFlashTest, FramesSendTheirCommandThenReceiveBetweenSelectAndRelease) {
    auto camera = openCamera("MXIC: MX25L8005");
    IdentifyFlash(*camera);
    // The frame selects the chip and sends 0x9F with one started transfer. It then three times
    // asks for a received byte and starts a transfer, and ends with the release write.
    const Writes jedecFrame{
        {0x1080, 1}, {0x1091, 0}, {0x1082, 0x9F}, {0x1081, 1}, {0x1083, 0}, {0x1081, 1},
        {0x1083, 0}, {0x1081, 1}, {0x1083, 0},    {0x1081, 1}, {0x1091, 1},
    };
    const auto writes = test::RegisterWrites(*camera);
    ASSERT_GE(writes.size(), jedecFrame.size());
    EXPECT_EQ(Writes(writes.begin(), writes.begin() + jedecFrame.size()), jedecFrame);
}

TEST(IdentifyFlashTest, AccessSettingsFitTheFamilyAndTheModeEndsOff) {
    // The final writes turn the mode off and then write the settings. Only AT45DB parts get
    // different values, plus an extra write of 4 to 0x108C at the end.
    const Writes common{{0x1080, 0}, {0x108C, 0}, {0x108D, 7}, {0x108E, 7}, {0x108F, 7}};
    Writes at45db = common;
    at45db.insert(at45db.end(),
                  {{0x1087, 0xD7}, {0x1088, 0xE8}, {0x1092, 0x80}, {0x1093, 1}, {0x108C, 4}});
    Writes others = common;
    others.insert(others.end(), {{0x1087, 0x05}, {0x1088, 0x03}, {0x1092, 0x01}, {0x1093, 0}});

    const std::pair<const char*, Writes> cases[] = {
        {"AT: AT45DB011", at45db},
        {"MXIC: MX25L8005", others},
        {"UNKNOWN", others},
    };
    for (const auto& [chip, settings] : cases) {
        SCOPED_TRACE(chip);
        auto camera = openCamera(chip);
        IdentifyFlash(*camera);
        const auto writes = test::RegisterWrites(*camera);
        ASSERT_GE(writes.size(), settings.size());
        EXPECT_EQ(Writes(writes.end() - static_cast<std::ptrdiff_t>(settings.size()), writes.end()),
                  settings);
    }
}

TEST(FlashModelsTest, EveryNamedModelHasOneUniqueCodeAndOthersAreBlank) {
    std::set<FlashModel> codes;
    std::set<std::string_view> names;
    for (const auto& entry : FlashModelNames()) {
        EXPECT_TRUE(codes.insert(entry.model).second) << entry.name;
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(FlashModelText(entry.model), entry.name);
    }
    // There are exactly 42 named models. Codes without a name, such as 0x09 and 0xFF, give empty
    // text.
    EXPECT_EQ(FlashModelNames().size(), 42u);
    EXPECT_EQ(FlashModelText(0x09), "");
    EXPECT_EQ(FlashModelText(0xFF), "");
}

} // namespace
} // namespace tindrel
