/*
 * Tests turning a descriptor dump text into bytes with ParseDescriptorText, and loading a
 * descriptor file, binary or dump, into the Descriptor section with PickDescriptorFile. Parsing
 * counts only text from the "Configuration Descriptor" line on. Each 0x value yields its bytes
 * least significant first, each braced GUID yields 16 bytes, and malformed input yields no result
 * at all. The file fixture marks the section with 0xEE so the tests can see which bytes a pick
 * writes, erases to 0xFF or leaves alone.
 */
#include "sources/DescriptorFile.h"

#include "params/TestData.h"
#include "sources/DescriptorText.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

// The start line that opens the counted part; each dump case puts its body behind it.
constexpr const char* kStart = "Configuration Descriptor\r\n";

struct DumpCase {
    const char* name;
    std::string body; // behind "Configuration Descriptor"
    // nullopt means the text is refused, while an empty Bytes means it was accepted with no
    // values.
    std::optional<Bytes> bytes;
};

class DescriptorDump : public ::testing::TestWithParam<DumpCase> {};

TEST_P(DescriptorDump, GivesItsValuesAndGuids) {
    const DumpCase& c = GetParam();
    EXPECT_EQ(ParseDescriptorText(kStart + c.body), c.bytes) << c.body;
}

// Five digits keep only the last four, so 0x12345 gives 0x45 0x23. In a GUID the first group is
// reversed, the second and third groups are each reversed, and the last eight bytes keep their
// order. A value must end at a blank, CR LF or the text's end; a lone line feed, a comma or a
// plain word after it refuses the text, while a parenthesis or equals sign may follow.
INSTANTIATE_TEST_SUITE_P(
    Items, DescriptorDump,
    ::testing::Values(
        DumpCase{"FourDigitsLeastSignificantFirst", "wTotalLength 0x0123\r\n", Bytes{0x23, 0x01}},
        DumpCase{"BlankAndParenthesis", "bLength 0x09 (9 bytes)\r\n", Bytes{0x09}},
        DumpCase{"OneDigitGivesNothing", "bValue 0x1\r\n", Bytes{}},
        DumpCase{"FiveDigitsDropTheLeadingOne", "dwValue 0x12345\r\n", Bytes{0x45, 0x23}},
        DumpCase{"ValuesOnOneLine", "a 0x01 0x02  0x03 =0x04 \r\n", Bytes{0x01, 0x02, 0x03, 0x04}},
        DumpCase{"ValueBeforeAnEqualsSign", "a 0x0102 = bits\r\n", Bytes{0x02, 0x01}},
        DumpCase{"ValueAtTheTextsEnd", "a 0x0a0b", Bytes{0x0B, 0x0A}},
        DumpCase{"SkippedAfterBracketCommaEquals", "[0x12] ,x0x34 =y0x56 0x78\r\n", Bytes{0x78}},
        DumpCase{"UpperCaseXIsNoValue", "a 0X12\r\n", Bytes{}},
        DumpCase{"LongValueGivesAllItsBytes", "a 0x0102030405060708090a\r\n",
                 Bytes{0x0A, 0x09, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        DumpCase{"GuidByteOrder", "guidExtensionCode {00112233-4455-6677-8899-AABBCCDDEEFF}\r\n",
                 Bytes{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC,
                       0xDD, 0xEE, 0xFF}},
        DumpCase{"GuidBetweenValues",
                 "0x01\r\nguid\r\n{00000000-0000-0000-0000-000000000001} 0x02\r\n",
                 Bytes{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x02}},
        DumpCase{"CharacterAmongTheDigits", "a 0x12,\r\n", std::nullopt},
        DumpCase{"LineFeedAloneIsAmongTheDigits", "a 0x12\n", std::nullopt},
        DumpCase{"BlankBeforeOtherText", "a 0x12 bytes\r\n", std::nullopt},
        DumpCase{"GuidWithAnotherCharacter", "guid {0011223g-4455-6677-8899-AABBCCDDEEFF}",
                 std::nullopt},
        DumpCase{"GuidWithTooManyDigits", "guid {00112233-4455-6677-8899-AABBCCDDEEFF00}",
                 std::nullopt},
        DumpCase{"GuidWithHyphensElsewhere", "guid {0011223-34455-6677-8899-AABBCCDDEEFF}",
                 std::nullopt},
        DumpCase{"GuidWithoutBraces", "guid 00112233", std::nullopt},
        DumpCase{"GuidNotClosed", "guid {00112233-4455", std::nullopt}));

// Values, and even an invalid GUID, before the start line are ignored, while a value on the start
// line itself counts. Text without the start gives an empty result, not a refusal.
TEST(DescriptorDumpText, OnlyThePartFromConfigurationDescriptorCounts) {
    EXPECT_EQ(
        ParseDescriptorText("Device 0x0102\r\nguid {zz}\r\nConfiguration Descriptor 0x03\r\n"),
        Bytes{0x03});
    EXPECT_EQ(ParseDescriptorText("no descriptor here 0x0102\r\n"), Bytes{});
}

class DescriptorFileTest : public ::testing::Test {
protected:
    // 0xEE marks bytes that no pick has written.
    DescriptorFileTest() { std::fill(section().begin(), section().end(), 0xEE); }
    std::span<std::uint8_t> section() { return image->section(SectionId::Descriptor).bytes(); }
    // When checked is false the dialog is not asked at all, as
    // UncheckingOrCancellingForgetsTheFile shows.
    DescriptorPick pick(bool checked, const std::optional<std::filesystem::path>& path) {
        return PickDescriptorFile(
            checked, sink, [&path] { return path; }, *image);
    }
    std::filesystem::path writeText(const std::string& name, const std::string& text) {
        return folder.write(name, Bytes(text.begin(), text.end()));
    }

    RecordingSink sink;
    std::unique_ptr<BurnImage> image = BurnImage::Create(sink);
    TempFolder folder;
};

TEST_F(DescriptorFileTest, BinaryFileGivesItsFirst2048Bytes) {
    const Bytes content = Pattern(3000);
    const DescriptorPick picked = pick(true, folder.write("desc.bin", content));
    EXPECT_EQ(picked.outcome, DescriptorPickOutcome::Loaded);
    EXPECT_EQ(picked.fileName, "desc.bin");
    // Only the first 2048 of 3000 bytes go in, and bytes past 2048 keep their 0xEE: a binary file
    // never touches the section's tail.
    EXPECT_TRUE(std::equal(content.begin(), content.begin() + 2048, section().begin()));
    EXPECT_TRUE(FilledWith(section().subspan(2048), 0xEE));
    EXPECT_TRUE(image->DescriptorFromFile);

    // A 3-byte file has the rest of the first 2048 bytes erased to 0xFF, while the tail is still
    // left alone.
    pick(true, folder.write("short.bin", Bytes{1, 2, 3}));
    EXPECT_EQ(section()[2], 3);
    EXPECT_TRUE(FilledWith(section().subspan(3, 2045), 0xFF));
    EXPECT_TRUE(FilledWith(section().subspan(2048), 0xEE));
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(DescriptorFileTest, DumpFillsTheWholeSection) {
    const DescriptorPick picked =
        pick(true, writeText("desc.SDAT", std::string(kStart) + "bLength 0x09\r\nw 0x0123\r\n"));
    EXPECT_EQ(picked.outcome, DescriptorPickOutcome::Loaded);
    EXPECT_EQ(picked.fileName, "desc.SDAT");
    EXPECT_EQ(section()[0], 0x09);
    EXPECT_EQ(section()[1], 0x23);
    EXPECT_EQ(section()[2], 0x01);
    // Unlike a binary file, a dump erases the whole section, tail included, besides writing its
    // three bytes. ".SDAT" and ".sdat" are both taken as dumps.
    EXPECT_TRUE(FilledWith(section().subspan(3), 0xFF));
    EXPECT_TRUE(image->DescriptorFromFile);

    // A text without the start gives no bytes but is a descriptor file all the same.
    std::fill(section().begin(), section().end(), 0xEE);
    EXPECT_EQ(pick(true, writeText("empty.sdat", "nothing\r\n")).outcome,
              DescriptorPickOutcome::Loaded);
    EXPECT_TRUE(FilledWith(section(), 0xFF));
}

TEST_F(DescriptorFileTest, DumpBytesPast2048AreDropped) {
    std::string text = kStart;
    // 1100 lines of two bytes each give 2200 bytes. Only 2048 land, and the rest of the section is
    // 0xFF.
    for (int i = 0; i < 1100; ++i)
        text += "v 0x5a5a\r\n";
    pick(true, writeText("big.sdat", text));
    EXPECT_TRUE(FilledWith(section().first(2048), 0x5A));
    EXPECT_TRUE(FilledWith(section().subspan(2048), 0xFF));
}

TEST_F(DescriptorFileTest, RefusedFilesChangeNothing) {
    image->DescriptorFromFile = false;
    const DescriptorPick invalid =
        pick(true, writeText("bad.sdat", std::string(kStart) + "bLength 0x0g\r\n"));
    EXPECT_EQ(invalid.outcome, DescriptorPickOutcome::Refused);
    // The message names the missing file without its extension.
    const DescriptorPick gone = pick(true, folder / "gone.bin");
    EXPECT_EQ(gone.outcome, DescriptorPickOutcome::Refused);
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{"Descriptor Data Process Error", "Can't open file gone"}));
    // Neither refusal writes the section or sets the flag.
    EXPECT_TRUE(FilledWith(section(), 0xEE));
    EXPECT_FALSE(image->DescriptorFromFile);
}

TEST_F(DescriptorFileTest, UncheckingOrCancellingForgetsTheFile) {
    // Unchecked clears without asking the dialog. Checked asks it, and its cancel leaves the same
    // erased section and cleared flag.
    for (const bool checked : {false, true}) {
        std::fill(section().begin(), section().end(), 0xEE);
        image->DescriptorFromFile = true;
        bool asked = false;
        const DescriptorPick result = PickDescriptorFile(
            checked, sink,
            [&asked]() -> std::optional<std::filesystem::path> {
                asked = true;
                return std::nullopt;
            },
            *image);
        EXPECT_EQ(result.outcome,
                  checked ? DescriptorPickOutcome::Cancelled : DescriptorPickOutcome::Cleared);
        EXPECT_EQ(asked, checked);
        EXPECT_TRUE(FilledWith(section(), 0xFF));
        EXPECT_FALSE(image->DescriptorFromFile);
    }
    EXPECT_TRUE(sink.messages.empty());
}

} // namespace
} // namespace tindrel
