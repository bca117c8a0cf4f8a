// The editor's window: the pages of each chip and storage kind, loading and saving untouched
// blocks, the refusals of the save and blocks whose lengths leave the block.
#include "ui/params/EditorBlocks.h"
#include "ui/params/EditorFixture.h"

#include <fstream>
#include <iterator>

namespace tindrel::test {
namespace {

using Captions = std::vector<std::string>;

// One sheet case: the ROM, the storage kind, the tab captions expected in order, and the index of
// the tab in front (-1 when there is none).
struct PageSetCase {
    const char* name;
    RomVersionBytes rom;
    MemoryKind memory;
    Captions captions;
    int front;
};

class PageSets : public EditorFixture, public ::testing::WithParamInterface<PageSetCase> {};

TEST_P(PageSets, FollowTheLayoutAndStorageWithTheLastActivatedInFront) {
    const PageSetCase& c = GetParam();
    // The block is empty because only the page set is checked, and it depends on the ROM and
    // storage kind alone.
    SetParamDialog& dialog = open(c.rom, c.memory, {});
    const ControlState sheet = dialog.state(SetParamDialog::kSheet);
    EXPECT_EQ(sheet.items, c.captions);
    EXPECT_EQ(sheet.selection, c.front);
    EXPECT_EQ(dialog.title(), "Setting");
}

// Fixed layouts share these six pages; the ROMs with descriptors add a seventh in withDescriptors.
const Captions kFixedPages{"Device Capabilities",  "String",
                           "Video Control Info",   "Video Control Param1",
                           "Video Control Param2", "Driver Parameters"};
Captions withDescriptors() {
    Captions captions = kFixedPages;
    captions.push_back("Descriptor Parameters");
    return captions;
}

// Compact EEPROM layouts keep only Device Capabilities. Compact video on flash puts its third page
// in front, index 2, because it is activated last. Storage kind 3 gets no page and no selection.
INSTANTIATE_TEST_SUITE_P(
    EveryBackend, PageSets,
    ::testing::Values(
        PageSetCase{"Fixed694", kFixed694, MemoryKind::SerialFlash, withDescriptors(), 0},
        PageSetCase{"Fixed471", kFixed471, MemoryKind::SerialFlash, withDescriptors(), 0},
        PageSetCase{"Fixed583", kFixed583, MemoryKind::SerialFlash, kFixedPages, 0},
        PageSetCase{"Fixed2048", kFixed2048, MemoryKind::SerialFlash, kFixedPages, 0},
        PageSetCase{"CompactAeFlash",
                    kCompactAe,
                    MemoryKind::SerialFlash,
                    {"Device Capabilities", "Driver Parameters"},
                    0},
        PageSetCase{"CompactVideoFlash",
                    kCompactVideo,
                    MemoryKind::SerialFlash,
                    {"Device Capabilities", "Driver Parameters", "Video Control Data"},
                    2},
        PageSetCase{"CompactAeEeprom", kCompactAe, MemoryKind::Eeprom, {"Device Capabilities"}, 0},
        PageSetCase{
            "CompactVideoEeprom", kCompactVideo, MemoryKind::Eeprom, {"Device Capabilities"}, 0},
        PageSetCase{"CompactUnknownStorage", kCompactAe, static_cast<MemoryKind>(3), {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// One round trip: the ROM and storage kind it opens with, and the block it loads.
struct RoundTripCase {
    const char* name;
    RomVersionBytes rom;
    MemoryKind memory;
    Bytes block;
};

class RoundTrips : public EditorFixture, public ::testing::WithParamInterface<RoundTripCase> {};

// Loading every page and saving it again changes no byte of a block as a save leaves it.
TEST_P(RoundTrips, LeaveAnUntouchedBlockByteIdentical) {
    const RoundTripCase& c = GetParam();
    open(c.rom, c.memory, c.block);
    // The reference copy is taken after the open, so the comparison covers the save alone and not
    // the load.
    const Bytes before = blockCopy();
    const int length = model.edit()->parameters.ParameterLength;
    save();
    EXPECT_EQ(messageTexts(),
              std::vector<std::string>{"Please click \"GO\" button to save to ROM"});
    EXPECT_FALSE(editor->visible());
    EXPECT_EQ(blockCopy(), before);
    // An untouched save must keep the parameter length too, as the compact blocks derive it from
    // their records.
    EXPECT_EQ(model.edit()->parameters.ParameterLength, length);
}

// The three compact AE flash cases differ only in their records byte: 0x64 has both records, 0x24
// the first, 0x04 none.
INSTANTIATE_TEST_SUITE_P(
    EveryLayout, RoundTrips,
    ::testing::Values(
        RoundTripCase{"Fixed694", kFixed694, MemoryKind::SerialFlash, FixedBlock(true, true)},
        RoundTripCase{"Fixed471", kFixed471, MemoryKind::SerialFlash, FixedBlock(true, true)},
        RoundTripCase{"Fixed583", kFixed583, MemoryKind::SerialFlash, FixedBlock(false, false)},
        RoundTripCase{"Fixed583Series74", kFixed583, MemoryKind::SerialFlash,
                      FixedBlock(false, false, "74")},
        RoundTripCase{"Fixed2048", kFixed2048, MemoryKind::SerialFlash, FixedBlock(false, false)},
        RoundTripCase{"CompactAeFlashBothRecords", kCompactAe, MemoryKind::SerialFlash,
                      CompactBlock("694", 0x64, true, true, false)},
        RoundTripCase{"CompactAeFlashFirstRecord", kCompactAe, MemoryKind::SerialFlash,
                      CompactBlock("694", 0x24, true, true, false)},
        RoundTripCase{"CompactAeFlashNoRecord", kCompactAe, MemoryKind::SerialFlash,
                      CompactBlock("694", 0x04, true, true, false)},
        RoundTripCase{"CompactAeEeprom", kCompactAe, MemoryKind::Eeprom,
                      CompactBlock("694", 0x64, true, false, false)},
        RoundTripCase{"CompactVideoFlash", kCompactVideo, MemoryKind::SerialFlash,
                      CompactBlock("637", 0x04, false, true, true)},
        RoundTripCase{"CompactVideoEeprom", kCompactVideo, MemoryKind::Eeprom,
                      CompactBlock("637", 0x04, false, false, false)}),
    [](const auto& info) { return std::string(info.param.name); });

using SetParamDialogTest = EditorFixture;

TEST_F(SetParamDialogTest, SaveOfFileParametersWritesTheFileAndClosesTheEditor) {
    // The file name must be set before the open, because saving from the File source writes to
    // that name in the test folder.
    model.edit()->parameters.ParameterFileName = "CAM-PAR.DAT";
    open(kFixed583, MemoryKind::SerialFlash, FixedBlock(false, false), parameter_source::File);
    page(PageKind::DevCap).userType(1010, "1234");
    save();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Save to file OK!"});
    EXPECT_FALSE(editor->visible());
    std::ifstream file(folder / "CAM-PAR.DAT", std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(file), {}};
    // A file save writes the whole 0xF00-byte block, and 1010's "1234" lands at bytes 6 and 7,
    // high byte first.
    ASSERT_EQ(written.size(), 0xF00u);
    EXPECT_EQ(written[6], 0x12);
    EXPECT_EQ(written[7], 0x34);
}

TEST_F(SetParamDialogTest, CompactFileParametersOnUnknownStorageAreNotSaved) {
    // Storage kind 3 with the File source: the save answers "No Memory!", keeps the editor open
    // and changes no byte.
    open(kCompactAe, static_cast<MemoryKind>(3), {}, parameter_source::File);
    const Bytes before = blockCopy();
    save();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"No Memory!"});
    EXPECT_TRUE(editor->visible());
    EXPECT_EQ(blockCopy(), before);
}

TEST_F(SetParamDialogTest, ExitClosesWithoutStoring) {
    open(kFixed694, MemoryKind::SerialFlash, FixedBlock(true, true));
    const Bytes before = blockCopy();
    page(PageKind::DevCap).userType(1010, "beef");
    // Cancel drops the typed "beef" without a message or a write and closes the editor.
    editor->userClick(kIdCancel);
    EXPECT_FALSE(editor->visible());
    EXPECT_EQ(blockCopy(), before);
    EXPECT_TRUE(messageTexts().empty());
}

// An application parameters record of length 0 (it counts its own length byte) contradicts the
// layout: the block is refused before any page is filled, with the message of where the
// parameters came from, and a save then leaves the block alone.
TEST_F(SetParamDialogTest, BlockWhoseLengthsContradictTheLayoutIsRefusedBeforeAPageIsFilled) {
    Bytes block = CompactBlock("637", 0x04, false, true, true);
    // CompactBaseLength gives the offset of the application parameters record; writing 0 into its
    // length byte makes it contradict the layout.
    block[CompactBaseLength(block, ParameterLayout::CompactVideo).value()] = 0;
    open(kCompactVideo, MemoryKind::SerialFlash, block, parameter_source::File);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Parameter file is invalid!"});
    // No page is filled when the block is refused, so the boxes of both pages stay empty.
    EXPECT_EQ(page(PageKind::DevCap2).text(1003), "");
    EXPECT_EQ(page(PageKind::Param4).text(1001), "");
    const Bytes before = blockCopy();
    save();
    EXPECT_EQ(blockCopy(), before);
    EXPECT_TRUE(editor->visible());

    // The same block loaded from the ROM source gets the ROM message instead of the file message.
    open(kCompactVideo, MemoryKind::SerialFlash, block);
    EXPECT_EQ(messageTexts(),
              std::vector<std::string>{"Parameter is invalid! Please burn parameter file!"});
    EXPECT_EQ(page(PageKind::DevCap2).text(1003), "");
}

TEST_F(SetParamDialogTest, ApplicationParametersAreCarriedAsLoaded) {
    const Bytes block = CompactBlock("694", 0x24, true, true, false);
    open(kCompactAe, MemoryKind::SerialFlash, block);
    const std::size_t record = CompactBaseLength(block, ParameterLayout::CompactAe).value();
    // The record follows the 21-byte head, 44 string bytes, 7 info bytes, the 9-byte first AE
    // record and one more byte: 21 + 44 + 7 + 9 + 1 = 82.
    EXPECT_EQ(record, 0x15u + 44 + 7 + 9 + 1);
    const Bytes expected(block.begin() + static_cast<long>(record),
                         block.begin() + static_cast<long>(record) + 5);
    // The editor carries five bytes starting at that offset exactly as loaded.
    EXPECT_EQ(editor->carried().applicationParameters, expected);
    EXPECT_EQ(page(PageKind::Param3).text(1148), "d0");
}

} // namespace
} // namespace tindrel::test
