// What each page shows and stores: display formats, values cut to their fields, the "74" series
// boxes, the AE records, the EEPROM bounds and the strings.
#include "ui/params/EditorBlocks.h"
#include "ui/params/EditorFixture.h"

namespace tindrel::test {
namespace {

using PagesTest = EditorFixture;
using Texts = std::vector<std::string>;

// The one message of a save that passed every check while the parameters come from the camera's
// ROM; tests compare the whole message list against it.
const std::string kSaveWithGo = "Please click \"GO\" button to save to ROM";

// The offset after String 3 of a compact block made by CompactBlock.
constexpr std::size_t kStringsEnd = 0x15 + 10 + 12 + 14 + 8;

// The same value 0x0100 shows as "100" in box 1012 of the fixed page but as "0100" in box 1009 of
// the compact page, so each box follows its own digit count rather than a common rule.
TEST_F(PagesTest, SixteenBitFieldsShowTheirDigitsAsTheTableSays) {
    Bytes fixed = FixedBlock(false, false);
    // The commas chain four assignments into one statement; bytes 0x06/0x07 and 0x0A/0x0B are read
    // with the high byte first.
    fixed[0x06] = 0x04, fixed[0x07] = 0xB4, fixed[0x0A] = 0x01, fixed[0x0B] = 0x00;
    open(kFixed583, MemoryKind::SerialFlash, fixed);
    EXPECT_EQ(page(PageKind::DevCap).text(1010), "04b4");
    EXPECT_EQ(page(PageKind::DevCap).text(1012), "100");
    EXPECT_EQ(page(PageKind::DevCap).text(1003), FormatHex(fixed[3], HexFormat::Plain));

    Bytes compact = CompactBlock("694", 0x04, true, false, false);
    compact[0x04] = 0x04, compact[0x05] = 0xB4, compact[0x08] = 0x01, compact[0x09] = 0x00;
    // Each open discards the previous block and pages, so the compact checks see only this block.
    open(kCompactAe, MemoryKind::Eeprom, compact);
    EXPECT_EQ(page(PageKind::DevCap2).text(1003), "04b4");
    EXPECT_EQ(page(PageKind::DevCap2).text(1009), "0100");
}

// Typed values keep the low bits their field holds and land in their field alone.
TEST_F(PagesTest, TypedValuesAreCutToTheirField) {
    open(kFixed583, MemoryKind::SerialFlash, FixedBlock(false, false));
    // The expected block starts as a copy of the loaded one, so a byte changed outside the five
    // fields fails the final comparison.
    const Bytes before = blockCopy();
    // Box 1003 holds one byte, so "12345" keeps only its low byte, 0x45, at offset 0x03.
    page(PageKind::DevCap).userType(1003, "12345");
    // A two-byte field keeps 0x2345 of 0x12345 and stores it high byte first at 0x06 and 0x07.
    page(PageKind::DevCap).userType(1010, "12345");
    page(PageKind::Param3).userType(1148, "1ff");
    page(PageKind::Param3).userType(1013, "12345");
    // Four bytes keep 0x23456789 of "123456789"; the leading 1 falls off and the rest lands at
    // 0x22A to 0x22D.
    page(PageKind::Param).userType(1011, "123456789");
    save();
    EXPECT_EQ(messageTexts(), Texts{kSaveWithGo});
    Bytes expected = before;
    expected[0x03] = 0x45;
    expected[0x06] = 0x23, expected[0x07] = 0x45;
    expected[0x400] = 0xFF;
    expected[0x409] = 0x23, expected[0x40A] = 0x45;
    expected[0x22A] = 0x23, expected[0x22B] = 0x45, expected[0x22C] = 0x67, expected[0x22D] = 0x89;
    EXPECT_EQ(blockCopy(), expected);
}

TEST_F(PagesTest, Series74BlocksShowTheStringOffsets) {
    // The "74" block shows the string offset box 1032 and disables both audio boxes and String box
    // 1008, all left blank.
    open(kFixed583, MemoryKind::SerialFlash, FixedBlock(false, false, "74"));
    Dialog& devCap = page(PageKind::DevCap);
    EXPECT_TRUE(devCap.isEnabled(1032));
    EXPECT_FALSE(devCap.isEnabled(1014));
    EXPECT_FALSE(devCap.isEnabled(1044));
    EXPECT_EQ(devCap.text(1014), "");
    EXPECT_FALSE(page(PageKind::DevStrng).isEnabled(1008));
    EXPECT_EQ(page(PageKind::DevStrng).text(1008), "");

    // Typing "74" into bType makes the store write the offsets, not the audio fields.
    open(kFixed583, MemoryKind::SerialFlash, FixedBlock(false, false));
    const Bytes before = blockCopy();
    EXPECT_FALSE(page(PageKind::DevCap).isEnabled(1032));
    // 0x37 and 0x34 are the ASCII codes of '7' and '4', so these two bType bytes mark the block as
    // the 74 series.
    page(PageKind::DevCap).userType(1001, "37");
    page(PageKind::DevCap).userType(1002, "34");
    page(PageKind::DevCap).userType(1032, "1234");
    save();
    // The offset typed in 1032 is stored high byte first at 0x22 and 0x23.
    EXPECT_EQ(blockCopy()[0x22], 0x12);
    EXPECT_EQ(blockCopy()[0x23], 0x34);
    // Bytes 0x2C to 0x33 stay as loaded, showing the store wrote no audio field for a "74" block.
    EXPECT_TRUE(
        std::equal(before.begin() + 0x2C, before.begin() + 0x34, blockCopy().begin() + 0x2C));
}

// A blank bType asks the chip's ROM on load; the store of the capabilities never does, so it
// writes the audio fields from their (empty) boxes.
TEST_F(PagesTest, BlankTypeConsultsTheRomOnLoadOnly) {
    // With bType blank the load asks the ROM family instead, so "74XR" makes the page show the 74
    // layout.
    romFamily = "74XR";
    Bytes block = FixedBlock(false, false);
    // 0xFF in both bType bytes counts as blank.
    block[0] = block[1] = 0xFF;
    open(kFixed583, MemoryKind::SerialFlash, block);
    Dialog& devCap = page(PageKind::DevCap);
    EXPECT_TRUE(devCap.isEnabled(1032));
    // Box 1032 shows bytes 0x22 and 0x23 joined high byte first.
    EXPECT_EQ(devCap.text(1032), FormatHex(block[0x22] << 8 | block[0x23], HexFormat::Plain));
    EXPECT_FALSE(devCap.isEnabled(1014));
    // The store reads no ROM family: it writes the audio boxes, which are empty, so 0x22 to 0x33
    // all become zero, offsets included.
    save();
    EXPECT_EQ(messageTexts(), Texts{kSaveWithGo});
    const Bytes after = blockCopy();
    EXPECT_TRUE(
        std::all_of(after.begin() + 0x22, after.begin() + 0x34, [](auto b) { return b == 0; }));

    // The same blank block under a "583R" ROM enables the audio box 1014 and disables 1032.
    romFamily = "583R";
    open(kFixed583, MemoryKind::SerialFlash, block);
    EXPECT_FALSE(page(PageKind::DevCap).isEnabled(1032));
    EXPECT_TRUE(page(PageKind::DevCap).isEnabled(1014));
}

TEST_F(PagesTest, StringsHoldThirtyCharactersAndString5BelongsToTheDescriptorChips) {
    open(kFixed694, MemoryKind::SerialFlash, FixedBlock(true, true));
    Dialog& strings = page(PageKind::DevStrng);
    EXPECT_EQ(strings.text(1002), "Maker");
    EXPECT_TRUE(strings.isShown(1009));
    EXPECT_TRUE(strings.isShown(CSetDevStrng::kString5Label));
    EXPECT_EQ(strings.text(1009), "Hid");
    // Thirty-five characters are cut to thirty as soon as they are typed.
    strings.userType(1001, std::string(35, 'x'));
    EXPECT_EQ(strings.text(1001), std::string(30, 'x'));
    save();
    const Bytes after = blockCopy();
    // The string at 0x40 gets length 0x3E, that is 62 = 2 + 30 × 2 bytes, followed by the byte
    // 0x03.
    EXPECT_EQ(after[0x40], 0x3E);
    EXPECT_EQ(after[0x41], 0x03);
    // The last character's low byte lies at 2 + 29 × 2 = 60, and offset 62, just past the string,
    // stays 0xFF.
    EXPECT_EQ(after[0x40 + 60], 'x');
    EXPECT_EQ(after[0x40 + 62], 0xFF);

    // Blocks without descriptors, here Fixed583, hide String 5 and its label.
    open(kFixed583, MemoryKind::SerialFlash, FixedBlock(false, false));
    EXPECT_FALSE(page(PageKind::DevStrng).isShown(1009));
    EXPECT_FALSE(page(PageKind::DevStrng).isShown(CSetDevStrng::kString5Label));
}

TEST_F(PagesTest, TimingChipsHideIrisAndMultiplierBoxes) {
    // Fixed694 hides the video box 1015 with its label and the Param boxes 1036 and 1092, but
    // keeps 1082; Fixed2048 shows 1015 and 1036.
    open(kFixed694, MemoryKind::SerialFlash, FixedBlock(true, true));
    EXPECT_FALSE(page(PageKind::VideoControlInfo).isShown(1015));
    EXPECT_FALSE(page(PageKind::VideoControlInfo).isShown(LabelIdOf(1015)));
    EXPECT_FALSE(page(PageKind::Param).isShown(1036));
    EXPECT_FALSE(page(PageKind::Param2).isShown(1092));
    EXPECT_TRUE(page(PageKind::Param2).isShown(1082));
    open(kFixed2048, MemoryKind::SerialFlash, FixedBlock(false, false));
    EXPECT_TRUE(page(PageKind::VideoControlInfo).isShown(1015));
    EXPECT_TRUE(page(PageKind::Param).isShown(1036));
}

TEST_F(PagesTest, AeRecordsShowWithTheirFlagsAndAeParamSwitchesThem) {
    // With 0x24 as the records byte, the first AE record shows and the second stays hidden;
    // AeParam reads 1.
    open(kCompactAe, MemoryKind::Eeprom, CompactBlock("694", 0x24, true, false, false));
    Dialog& devCap2 = page(PageKind::DevCap2);
    EXPECT_TRUE(devCap2.isShown(1026));
    EXPECT_TRUE(devCap2.isShown(1170));
    EXPECT_FALSE(devCap2.isShown(1035));
    EXPECT_EQ(devCap2.text(CSetDevCap2::kAeParam), "1");
    EXPECT_TRUE(devCap2.isShown(CSetDevCap2::kEepromSize));
    EXPECT_EQ(devCap2.text(CSetDevCap2::kEepromSize), "24");
    EXPECT_FALSE(devCap2.isEnabled(CSetDevCap2::kWriteProtect));

    // AeParam 2 is refused with an error icon and the editor stays open, so the block keeps its
    // old bytes.
    devCap2.userType(CSetDevCap2::kAeParam, "2");
    save();
    const auto refused = messages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text, "AEParam Must Be 0 or 1 !!");
    EXPECT_EQ(refused[0].icon, Icon::Error);
    EXPECT_TRUE(editor->visible());

    // AeParam 3 is accepted and sets 0x64 at 0x14, where 0x24 stood for one record; 0x64 >> 5 is
    // 3.
    devCap2.userType(CSetDevCap2::kAeParam, "3");
    save();
    EXPECT_EQ(messageTexts(), Texts{kSaveWithGo});
    const Bytes after = blockCopy();
    // The records start 7 bytes past String 3: 65 + 7 = 72. The first record is 9 bytes long
    // counting its length byte, so the new one begins at first + 9.
    const std::size_t first = kStringsEnd + 7;
    EXPECT_EQ(after[0x14], 0x64);
    EXPECT_EQ(after[first], 9);
    EXPECT_EQ(after[first + 1], 0x31); // the first record's boxes are kept
    // The new record's length is 21: its length byte and 20 bytes of 0xFF. The parameter length
    // becomes first + 9 + 21 = first + 30.
    EXPECT_EQ(after[first + 9], 21);
    EXPECT_TRUE(FilledWith(std::span(after).subspan(first + 10, 20), 0xFF));
    EXPECT_EQ(model.edit()->parameters.ParameterLength, static_cast<int>(first + 30));

    // The new record shows, filled with ff, when the editor opens on the block again.
    const Bytes saved = blockCopy();
    // Only the first 0x100 bytes are passed, enough to hold both records, since they end at 72 +
    // 30 = 102.
    open(kCompactAe, MemoryKind::Eeprom, Bytes(saved.begin(), saved.begin() + 0x100));
    EXPECT_TRUE(page(PageKind::DevCap2).isShown(1035));
    EXPECT_EQ(page(PageKind::DevCap2).text(1035), "ffff");
    EXPECT_EQ(page(PageKind::DevCap2).text(1044), "ff");
}

TEST_F(PagesTest, CompactVideoHidesAeParamAndSerialFlashHidesTheEepromSize) {
    // A compact video block on serial flash hides AeParam, its label and the EEPROM size, and
    // enables write protect.
    open(kCompactVideo, MemoryKind::SerialFlash, CompactBlock("637", 0x04, false, true, true));
    Dialog& devCap2 = page(PageKind::DevCap2);
    EXPECT_FALSE(devCap2.isShown(CSetDevCap2::kAeParam));
    EXPECT_FALSE(devCap2.isShown(CSetDevCap2::kAeParamLabel));
    EXPECT_FALSE(devCap2.isShown(CSetDevCap2::kEepromSize));
    EXPECT_TRUE(devCap2.isShown(CSetDevCap2::kWriteProtect));
    EXPECT_TRUE(devCap2.isEnabled(CSetDevCap2::kWriteProtect));
}

// One refusal case: the name used in the test name, the bType text, the text typed into all four
// string boxes and the one message expected.
struct EepromRefusal {
    const char* name;
    std::string type;
    std::string text;
    std::string message;
};

class EepromRefusals : public EditorFixture, public ::testing::WithParamInterface<EepromRefusal> {};

// A 64-byte EEPROM: the marker, the end of String 3 and the S3/S4 info are checked in turn.
TEST_P(EepromRefusals, LeaveTheEditorOpen) {
    const EepromRefusal& c = GetParam();
    // This base block declares a 64-byte EEPROM, as the assert checks, with each of its four
    // strings 2 bytes long.
    open(kCompactAe, MemoryKind::Eeprom, CompactBase("694", {2, 2, 2, 2}, 0x01, true));
    ASSERT_EQ(model.edit()->parameters.EepromCapacity, 64);
    Dialog& devCap2 = page(PageKind::DevCap2);
    devCap2.userType(1007, c.type);
    // The same text goes into all four string boxes, so each string grows by the same amount.
    for (ControlId box : {1017, 1018, 1019, 1020})
        devCap2.userType(box, c.text);
    save();
    // Each case stops at its own check, so exactly one message appears and the editor stays open.
    EXPECT_EQ(messageTexts(), Texts{c.message});
    EXPECT_TRUE(editor->visible());
}

// Strings of 10 characters take 2 + 20 = 22 bytes each, so String 3 already ends at 21 + 66 = 87,
// past 64, before the S3/S4 info is counted.
INSTANTIATE_TEST_SUITE_P(
    SixtyFourBytes, EepromRefusals,
    ::testing::Values(
        EepromRefusal{"WrongMarker", "37", "a", "Parameter is invalid! Please check again!"},
        // Strings of 4 characters end at 0x15 + 40 = 61, and 61 + 7 passes 64.
        EepromRefusal{"S3S4InfoAtE7", "34", "abcd",
                      "Parameters and S3/S4 info size are greater than EEPROM size! Please "
                      "check again!"},
        EepromRefusal{"String3", "34", "abcdefghij",
                      "Parameters size is greater than EEPROM size! Please check again!"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only String 1 grows, to "ab": its length byte becomes 6 at 0x15 and 'a' follows at 0x17. The
// parameter length sums to 42, within the 64 bytes.
TEST_F(PagesTest, StringsThatFitTheEepromAreSaved) {
    open(kCompactAe, MemoryKind::Eeprom, CompactBase("694", {2, 2, 2, 2}, 0x01, true));
    page(PageKind::DevCap2).userType(1017, "ab");
    save();
    EXPECT_EQ(messageTexts(), Texts{kSaveWithGo});
    const Bytes after = blockCopy();
    EXPECT_EQ(after[0x15], 6);
    EXPECT_EQ(after[0x17], 'a');
    EXPECT_EQ(model.edit()->parameters.ParameterLength, 0x15 + 6 + 2 + 2 + 2 + 7 + 2);
}

} // namespace
} // namespace tindrel::test
