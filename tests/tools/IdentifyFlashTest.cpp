#include "tools/IdentifyFlash.h"

#include "FakeFlashCamera.h"

#include <gtest/gtest.h>
#include <set>

namespace tindrel {
namespace {

using Frame = test::FakeFlashCamera::Frame;
using Writes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

struct ChipCase {
    const char* label;
    std::map<std::uint8_t, Frame> answers;
    FlashFamily family;
    FlashModel model;
    const char* name;
};

// Each way a chip can make itself known, from the JEDEC id down to the electronic signature.
const ChipCase kChips[] = {
    {"MXIC by JEDEC id", {{0x9F, {0xC2, 0x20, 0x14}}}, FlashFamily::Mxic, 5, "MXIC: MX25L8005"},
    {"MXIC of another type", {{0x9F, {0xC2, 0x24, 0x14}}}, FlashFamily::Mxic, 0, "UNKNOWN"},
    {"Winbond W25X", {{0x9F, {0xEF, 0x30, 0x13}}}, FlashFamily::Winbond, 0x7A, "WINBOND: W25X40"},
    {"Winbond W25P", {{0x9F, {0xEF, 0x20, 0x16}}}, FlashFamily::Winbond, 0x75, "WINBOND: W25P32"},
    {"PMC behind the continuation code",
     {{0x9F, {0x7F, 0x9D, 0x7C, 0x00}}},
     FlashFamily::Pmc,
     0x81,
     "PMC: PM25LV010"},
    {"ST by JEDEC id", {{0x9F, {0x20, 0x20, 0x11}}}, FlashFamily::St, 0x11, "ST: STM25P10"},
    {"AMIC by capacity", {{0x9F, {0x37, 0x30, 0x21}}}, FlashFamily::Amic, 0x92, "AMIC: A25L10PT"},
    {"Atmel AT25FS", {{0x9F, {0x1F, 0x66, 0x04}}}, FlashFamily::At25fs, 0x30, "AT: AT25FS040"},
    {"Atmel AT25F by 0x15", {{0x15, {0x1F, 0x63}}}, FlashFamily::At25f, 0x22, "AT: AT25F2048"},
    {"Atmel AT45DB by 0xD7", {{0xD7, {0x00, 0x1C}}}, FlashFamily::At45db, 0x41, "AT: AT45DB041"},
    {"SST answering only 0x90", {{0x90, {0xBF, 0x49}}}, FlashFamily::Sst, 0x51, "SST: SST25VF010"},
    {"Winbond by 0x90", {{0x90, {0xEF, 0x42}}}, FlashFamily::Winbond, 0x77, "WINBOND: W25B40_TB"},
    {"MXIC by 0x90", {{0x90, {0xC2, 0x05}}}, FlashFamily::Mxic, 1, "MXIC: MX25L512"},
    {"ST by signature", {{0xAB, {0x05, 0x00}}}, FlashFamily::St, 0x10, "ST: STM25P05"},
    {"PMC by signature", {{0xAB, {0x9D, 0x7D}}}, FlashFamily::Pmc, 0x82, "PMC: PM25LV020"},
    {"unknown maker of type 0x20",
     {{0x9F, {0x45, 0x20, 0x10}}},
     FlashFamily::UnknownJedec,
     0,
     "UNKNOWN"},
    {"maker 0 of type 0x20", {{0x9F, {0x00, 0x20, 0x10}}}, FlashFamily::None, 0, "UNKNOWN"},
    {"nothing known", {}, FlashFamily::None, 0, "UNKNOWN"},
};

TEST(IdentifyFlashTest, NamesEachChipByTheCommandsItAnswers) {
    for (const auto& chip : kChips) {
        SCOPED_TRACE(chip.label);
        test::FakeFlashCamera camera;
        camera.answers = chip.answers;
        const FlashIdentity identity = IdentifyFlash(camera);
        EXPECT_EQ(identity.family, chip.family);
        EXPECT_EQ(identity.model, chip.model);
        EXPECT_EQ(FlashModelText(identity.model), chip.name);
        EXPECT_FALSE(camera.touchedBeforeReady);
        EXPECT_FALSE(camera.selected);
    }
}

TEST(IdentifyFlashTest, AnUnknownChipIsAskedEveryCommandInOrder) {
    test::FakeFlashCamera camera;
    IdentifyFlash(camera);
    EXPECT_EQ(camera.frames,
              (std::vector<Frame>{
                  {0x9F}, {0x15}, {0xD7}, {0x90, 0x00, 0x00, 0x00}, {0xAB, 0x00, 0x00, 0x00}}));
}

TEST(IdentifyFlashTest, TheContinuationCodeAsksTheJedecIdAgainAndStopsThere) {
    test::FakeFlashCamera camera;
    camera.answers = {{0x9F, {0x7F, 0x9D, 0x7C, 0x00}}};
    IdentifyFlash(camera);
    EXPECT_EQ(camera.frames, (std::vector<Frame>{{0x9F}, {0x9F}}));
}

TEST(IdentifyFlashTest, AnUnknownJedecMakerStillTriesTheLegacyCommands) {
    test::FakeFlashCamera camera;
    camera.answers = {{0x9F, {0x45, 0x20, 0x10}}, {0x90, {0xBF, 0x48}}};
    EXPECT_EQ(IdentifyFlash(camera), (FlashIdentity{FlashFamily::Sst, 0x50}));
}

TEST(IdentifyFlashTest, FramesSendTheirCommandThenReceiveBetweenSelectAndRelease) {
    test::FakeFlashCamera camera;
    camera.answers = {{0x9F, {0xC2, 0x20, 0x14}}};
    IdentifyFlash(camera);
    const Writes jedecFrame{
        {0x1080, 1}, {0x1091, 0}, {0x1082, 0x9F}, {0x1081, 1}, {0x1083, 0}, {0x1081, 1},
        {0x1083, 0}, {0x1081, 1}, {0x1083, 0},    {0x1081, 1}, {0x1091, 1},
    };
    EXPECT_EQ(Writes(camera.writes.begin(), camera.writes.begin() + jedecFrame.size()), jedecFrame);
}

TEST(IdentifyFlashTest, AccessSettingsFitTheFamilyAndTheModeEndsOff) {
    const Writes common{{0x1080, 0}, {0x108C, 0}, {0x108D, 7}, {0x108E, 7}, {0x108F, 7}};
    Writes at45db = common;
    at45db.insert(at45db.end(),
                  {{0x1087, 0xD7}, {0x1088, 0xE8}, {0x1092, 0x80}, {0x1093, 1}, {0x108C, 4}});
    Writes others = common;
    others.insert(others.end(), {{0x1087, 0x05}, {0x1088, 0x03}, {0x1092, 0x01}, {0x1093, 0}});

    const std::pair<std::map<std::uint8_t, Frame>, Writes> cases[] = {
        {{{0xD7, {0x00, 0x0C}}}, at45db},
        {{{0x9F, {0xC2, 0x20, 0x14}}}, others},
        {{}, others},
    };
    for (const auto& [answers, settings] : cases) {
        test::FakeFlashCamera camera;
        camera.answers = answers;
        IdentifyFlash(camera);
        EXPECT_EQ(camera.writesFrom(camera.writes.size() - settings.size()), settings);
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
    EXPECT_EQ(FlashModelNames().size(), 42u);
    EXPECT_EQ(FlashModelText(0x09), "");
    EXPECT_EQ(FlashModelText(0xFF), "");
}

} // namespace
} // namespace tindrel
