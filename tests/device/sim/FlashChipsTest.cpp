#include "device/sim/FlashChips.h"

#include "device/sim/SimTestSupport.h"
#include "tools/IdentifyFlash.h"

#include <algorithm>
#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tindrel {
namespace {

TEST(FlashChipTable, NamesAreUniqueAndCoverEveryModelName) {
    std::set<std::string_view> names;
    for (const auto& chip : FlashChips())
        EXPECT_TRUE(names.insert(chip.name).second) << "twice: " << chip.name;
    for (const auto& model : FlashModelNames())
        EXPECT_NE(FindFlashChip(model.name), nullptr) << "missing: " << model.name;
    EXPECT_EQ(names.size(), FlashModelNames().size());
}

TEST(FlashChipTable, AnswersFitTheirCommandAndNoTwoPartsAnswerAlike) {
    const std::map<std::uint8_t, std::size_t> answerLength{
        {0x9F, 3}, {0x15, 2}, {0xD7, 2}, {0x90, 2}, {0xAB, 2}};
    const std::set<std::uint8_t> eraseCommands{0x00, 0x60, 0xC7, 0x62};
    std::set<std::array<std::uint8_t, 6>> answers; // command, length, answer
    for (const auto& chip : FlashChips()) {
        SCOPED_TRACE(std::string(chip.name));
        auto answer = chip.answer();
        if (chip.idCommand == 0) {
            EXPECT_EQ(chip.idLength, 0);
        } else {
            ASSERT_TRUE(answerLength.contains(chip.idCommand));
            bool continuation = chip.idCommand == 0x9F && answer.front() == 0x7F;
            EXPECT_EQ(answer.size(), answerLength.at(chip.idCommand) + (continuation ? 1 : 0));
        }
        std::array<std::uint8_t, 6> key{chip.idCommand, chip.idLength};
        std::copy(chip.idAnswer.begin(), chip.idAnswer.end(), key.begin() + 2);
        EXPECT_TRUE(answers.insert(key).second) << "same answer as another part";
        for (auto command : chip.chipEraseCommands)
            EXPECT_TRUE(eraseCommands.contains(command)) << int(command);
    }
}

TEST(FlashChipTable, LooksUpNamesExactly) {
    EXPECT_NE(FindFlashChip("MXIC: MX25L8005"), nullptr);
    EXPECT_EQ(FindFlashChip("mxic: mx25l8005"), nullptr);
    EXPECT_EQ(FindFlashChip("MX25L8005"), nullptr);
    EXPECT_NE(FindFlashChip(kUnknownFlashChip), nullptr);
}

class EveryChip : public ::testing::TestWithParam<FlashChip> {};

} // namespace

void PrintTo(const FlashChip& chip, std::ostream* out) {
    *out << chip.name;
}

namespace {

std::string chipTestName(const ::testing::TestParamInfo<FlashChip>& info) {
    std::string name(info.param.name);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

TEST_P(EveryChip, IsNamedByTheIdentificationOfTheFlashTools) {
    auto camera = test::OpenCamera(test::ProfileWithChip(GetParam().name));
    EXPECT_EQ(FlashModelText(IdentifyFlash(*camera).model), GetParam().name);
}

TEST_P(EveryChip, IsErasedByTheFramesOfItsFamilyUnlessPageOriented) {
    auto profile = test::ProfileWithChip(GetParam().name);
    profile.flashStatus = 0;
    auto images = BlankImages(profile);
    std::fill(images.flash.begin(), images.flash.end(), 0x00);
    SimulatedCamera camera(profile, std::move(images));
    camera.Initialize_DriverInterface();

    test::EraseWith(camera, test::EraseFramesFor(IdentifyFlash(camera).family));

    bool pageOriented = GetParam().name.starts_with("AT: AT45DB");
    auto erased = std::count(camera.flash().begin(), camera.flash().end(), 0xFF);
    EXPECT_EQ(erased, pageOriented ? 0 : static_cast<std::ptrdiff_t>(kFlashSize));
}

INSTANTIATE_TEST_SUITE_P(FlashChipTable, EveryChip, ::testing::ValuesIn(FlashChips()),
                         chipTestName);

} // namespace
} // namespace tindrel
