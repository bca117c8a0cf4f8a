/*
 * Checks the table of simulated flash parts: names are unique and found only by exact match, and
 * each part's id slots and chip-erase commands keep to the commands and answer lengths listed
 * here. A part answers and erases only with what it lists itself.
 */
#include "device/sim/FlashChips.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tindrel {
namespace {

// The identification commands parts answer, with the length of their answer.
const std::map<std::uint8_t, std::size_t> kAnswerLengths{
    {0x9F, 3}, {0x15, 2}, {0xD7, 2}, {0x90, 2}, {0xAB, 2}};
// Erase commands a part may list; a 0 in its list is an unused entry.
const std::set<std::uint8_t> kChipEraseCommands{0x60, 0xC7, 0x62};

TEST(FlashChipTable, NamesAreUniqueAndTheUnknownPartIsThere) {
    std::set<std::string_view> names;
    for (const auto& chip : FlashChips())
        EXPECT_TRUE(names.insert(chip.name).second) << "twice: " << chip.name;
    EXPECT_NE(FindFlashChip(kUnknownFlashChip), nullptr);
    EXPECT_NE(FindFlashChip(kDefaultFlashChip), nullptr);
}

TEST(FlashChipTable, AnswersFitTheirCommandAndNoTwoPartsAnswerAlike) {
    std::set<std::vector<std::uint8_t>> answerSets;
    for (const auto& chip : FlashChips()) {
        SCOPED_TRACE(std::string(chip.name));
        std::vector<std::uint8_t> answerSet;
        bool slotFree = false;
        for (const auto& id : chip.ids) {
            // Command 0 marks a free slot of length 0, and every slot after it must be free as
            // well.
            if (id.command == 0) {
                EXPECT_EQ(id.length, 0);
                slotFree = true;
                continue;
            }
            EXPECT_FALSE(slotFree) << "a used slot behind a free one";
            ASSERT_TRUE(kAnswerLengths.contains(id.command)) << int(id.command);
            // A 0x9F answer beginning 0x7F is one byte longer, 3 + 1 = 4.
            bool continuation = id.command == 0x9F && id.bytes.front() == 0x7F;
            EXPECT_EQ(id.length, kAnswerLengths.at(id.command) + (continuation ? 1 : 0));
            EXPECT_EQ(chip.answerTo(id.command).size(), id.length);
            answerSet.push_back(id.command);
            // Command and answer bytes of all slots form one key, so two parts that answer
            // everything alike are caught.
            answerSet.insert(answerSet.end(), id.bytes.begin(), id.bytes.begin() + id.length);
        }
        EXPECT_TRUE(chip.ids[1].command == 0 || chip.ids[1].command != chip.ids[0].command);
        EXPECT_TRUE(answerSets.insert(answerSet).second) << "answers as another part";
        for (auto command : chip.chipEraseCommands)
            EXPECT_TRUE(command == 0 || kChipEraseCommands.contains(command)) << int(command);
    }
}

TEST(FlashChipTable, LooksUpNamesExactly) {
    EXPECT_NE(FindFlashChip("MXIC: MX25L8005"), nullptr);
    EXPECT_EQ(FindFlashChip("mxic: mx25l8005"), nullptr);
    EXPECT_EQ(FindFlashChip("MX25L8005"), nullptr);
    // Lookups are case-sensitive and need the full name with its prefix.
    EXPECT_EQ(FindFlashChip(""), nullptr);
}

TEST(FlashChipTable, APartAnswersOnlyItsOwnCommands) {
    const auto* chip = FindFlashChip("OTHER: JEDEC 45 20 10, 90 BF 48");
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(std::vector(chip->answerTo(0x90).begin(), chip->answerTo(0x90).end()),
              (std::vector<std::uint8_t>{0xBF, 0x48}));
    EXPECT_TRUE(chip->answerTo(0x15).empty());
    // Command 0 gets an empty answer, from the unknown part as well.
    EXPECT_TRUE(chip->answerTo(0x00).empty());
    EXPECT_TRUE(FindFlashChip(kUnknownFlashChip)->answerTo(0x00).empty());
    EXPECT_FALSE(chip->erasesWith(0x00));
    EXPECT_TRUE(chip->erasesWith(0x60));
    EXPECT_FALSE(chip->erasesWith(0xC7));
}

} // namespace
} // namespace tindrel
