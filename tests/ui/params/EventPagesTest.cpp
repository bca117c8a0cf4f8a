// The pages with events: the sliders and power line of the video control data, and the HID
// report and sample-frequency lists of the descriptor parameters.
#include "ui/params/EditorBlocks.h"
#include "ui/params/EditorFixture.h"

namespace tindrel::test {
namespace {

using Texts = std::vector<std::string>;
// Each save the editor accepts shows exactly this text, so tests compare against it to tell a save
// from a refusal.
const std::string kSaveWithGo = "Please click \"GO\" button to save to ROM";

// Brightness's MIN, MAX, Res and DEF boxes and its slider on the video control data page.
constexpr ControlId kBrightnessMin = 1001, kBrightnessMax = 1002, kBrightnessRes = 1007,
                    kBrightnessDef = 1003, kBrightnessSlider = 1193;

class VideoControlDataTest : public EditorFixture {
protected:
    // A CompactVideo block on serial flash whose video control data is the given record.
    void openWith(const Bytes& data) {
        // The block's own video option is off, so the video record comes only from the test's
        // data, appended here.
        Bytes block = CompactBlock("637", 0x04, false, true, false);
        // record is the block's length so far, the offset of the record's first byte; checks such
        // as record + 40 are relative to it.
        record = block.size() - 0;
        block.insert(block.end(), data.begin(), data.end());
        open(kCompactVideo, MemoryKind::SerialFlash, block);
    }
    // Brightness: DEF, DEF, Res, MIN, MAX.
    static Bytes withBrightness(Bytes data, std::array<std::uint16_t, 5> values) {
        // Brightness takes bytes 10 to 19 of the record, each value as two bytes high first: DEF
        // 10-11 and 12-13, Res 14-15, MIN 16-17, MAX 18-19.
        for (std::size_t i = 0; i < values.size(); ++i) {
            data[10 + 2 * i] = static_cast<std::uint8_t>(values[i] >> 8);
            data[11 + 2 * i] = static_cast<std::uint8_t>(values[i]);
        }
        return data;
    }
    Dialog& data() { return page(PageKind::Param4); }
    std::size_t record = 0;
};

TEST_F(VideoControlDataTest, SliderRunsFromMinToMaxAtItsDefault) {
    openWith(withBrightness(VideoControlData(), {0, 0, 1, 0xFFFF, 0x0010}));
    // MIN 0xFFFF shows as "ffff" but sets the slider's low end to -1, so the box is read as a
    // signed 16-bit value.
    EXPECT_EQ(data().text(kBrightnessMin), "ffff");
    EXPECT_EQ(data().range(kBrightnessSlider), (std::pair{-1, 16}));
    EXPECT_EQ(data().pos(kBrightnessSlider), 0);
    EXPECT_TRUE(data().isEnabled(kBrightnessSlider));

    // fff0 is -16 as a signed 16-bit value, and typing it puts the slider at the new MIN.
    data().userType(kBrightnessMin, "fff0");
    EXPECT_EQ(data().range(kBrightnessSlider), (std::pair{-16, 16}));
    EXPECT_EQ(data().pos(kBrightnessSlider), -16);
    // Moving the slider writes DEF back as 16-bit hex: -5 gives fffb and 12 gives c.
    data().userSelect(kBrightnessSlider, -5);
    EXPECT_EQ(data().text(kBrightnessDef), "fffb");
    data().userSelect(kBrightnessSlider, 12);
    EXPECT_EQ(data().text(kBrightnessDef), "c");

    // A changed box puts the slider at MIN; MAX below MIN disables it, texts kept and stored.
    data().userType(kBrightnessMin, "2");
    EXPECT_EQ(data().range(kBrightnessSlider), (std::pair{2, 16}));
    EXPECT_EQ(data().pos(kBrightnessSlider), 2);
    data().userType(kBrightnessMax, "1");
    EXPECT_FALSE(data().isEnabled(kBrightnessSlider));
    EXPECT_EQ(data().text(kBrightnessMax), "1");
    save();
    EXPECT_EQ(messageTexts(), Texts{kSaveWithGo});
    const Bytes after = blockCopy();
    // DEF c is stored in both DEF words, MIN 2 at 16-17 and MAX 1 at 18-19, although MAX below MIN
    // disabled the slider.
    EXPECT_EQ(after[record + 10], 0x00); // DEF c, twice
    EXPECT_EQ(after[record + 11], 0x0C);
    EXPECT_EQ(after[record + 13], 0x0C);
    EXPECT_EQ(after[record + 17], 0x02); // MIN
    EXPECT_EQ(after[record + 19], 0x01); // MAX
}

TEST_F(VideoControlDataTest, EmptyingABoxResetsAndDisablesTheSlider) {
    openWith(VideoControlData());
    data().userType(kBrightnessRes, "");
    EXPECT_EQ(data().range(kBrightnessSlider), (std::pair{0, 1}));
    EXPECT_EQ(data().pos(kBrightnessSlider), 0);
    EXPECT_FALSE(data().isEnabled(kBrightnessSlider));
}

TEST_F(VideoControlDataTest, PowerLineFrequencyFollowsItsRadios) {
    openWith(VideoControlData(2, 0));
    EXPECT_TRUE(data().isChecked(CSetParam_4::kPowerLine60Hz));
    EXPECT_FALSE(data().isChecked(CSetParam_4::kWbTemperatureAuto));
    data().userClick(CSetParam_4::kPowerLineOff);
    data().userClick(CSetParam_4::kWbTemperatureAuto);
    save();
    const Bytes after = blockCopy();
    // Bytes 40-41 hold the power line value and 94-95 the white-balance auto value, as
    // VideoControlData lays them out.
    EXPECT_EQ(after[record + 40], 0);
    EXPECT_EQ(after[record + 41], 0);
    EXPECT_EQ(after[record + 94], 1);
    EXPECT_EQ(after[record + 95], 1);
}

// A value that no radio stands for leaves them all clear: the save then needs a Brightness row
// of ffff, which stores 255.
TEST_F(VideoControlDataTest, NoPowerLineChoiceNeedsABrightnessRowOfFfff) {
    // 7 stands for none of the three radios.
    openWith(VideoControlData(7));
    for (ControlId radio :
         {CSetParam_4::kPowerLineOff, CSetParam_4::kPowerLine50Hz, CSetParam_4::kPowerLine60Hz})
        EXPECT_FALSE(data().isChecked(radio));
    const Bytes before = blockCopy();
    save();
    EXPECT_EQ(messageTexts(), Texts{"Power Line Frequency Input Error!"});
    EXPECT_TRUE(editor->visible());
    // A refused save leaves the editor open and every byte from the record on unchanged.
    EXPECT_TRUE(std::equal(before.begin() + static_cast<long>(record), before.end(),
                           blockCopy().begin() + static_cast<long>(record)));

    openWith(withBrightness(VideoControlData(255), {0xFFFF, 0xFFFF, 3, 0xFFFF, 0xFFFF}));
    save();
    EXPECT_EQ(messageTexts(), Texts{kSaveWithGo});
    EXPECT_EQ(blockCopy()[record + 40], 255);
    EXPECT_EQ(blockCopy()[record + 41], 255);
}

class DescriptorPageTest : public EditorFixture {
protected:
    Dialog& descriptors() { return page(PageKind::DescriptorParam); }
    // All lists share the one custom-value box; each has its own Add button.
    void add(ControlId button, const std::string& value) {
        descriptors().userType(CDescriptorParam::kCustomValue, value);
        descriptors().userClick(button);
    }
    // Ids of the high-speed record and playback lists, their Add buttons and count boxes, and of
    // full-speed controls.
    static constexpr ControlId kHsRecList = 6065, kHsRecAdd = 6081, kHsRecCount = 6047;
    static constexpr ControlId kFsRecList = 6068;
    static constexpr ControlId kHsPlayList = 6070, kHsPlayAdd = 6058, kHsPlayCount = 6049;
    static constexpr ControlId kFsPlayAdd = 6060;
};

TEST_F(DescriptorPageTest, AudioGroupBelongsToFixed471) {
    open(kFixed694, MemoryKind::SerialFlash, FixedBlock(true, true));
    for (ControlId id : {kHsRecList, kHsRecAdd, kHsRecCount, CDescriptorParam::kCustomValue,
                         CDescriptorParam::kDelete, 6055})
        EXPECT_FALSE(descriptors().isShown(id)) << id;
    EXPECT_TRUE(descriptors().isShown(CDescriptorParam::kHidReport));
    open(kFixed471, MemoryKind::SerialFlash, FixedBlock(true, true));
    EXPECT_TRUE(descriptors().isShown(kHsRecList));
    // The list is read from FixedBlock's entries at 0x911: 8000, 16000 and 48000.
    EXPECT_EQ(descriptors().items(kHsRecList), (Texts{"8000 Hz", "16000 Hz", "48000 Hz"}));
    EXPECT_EQ(descriptors().text(CDescriptorParam::kCustomValue), "0");
}

TEST_F(DescriptorPageTest, AddKeepsListsSortedAndRefusesWhatIsNotAccepted) {
    open(kFixed471, MemoryKind::SerialFlash, FixedBlock(true, true));
    // This list starts from FixedBlock's empty list at 0x960; each add keeps it sorted and updates
    // the two-digit count.
    add(kHsPlayAdd, "44100");
    EXPECT_EQ(descriptors().items(kHsPlayList), Texts{"44100 Hz"});
    EXPECT_EQ(descriptors().text(kHsPlayCount), "01");
    add(kHsPlayAdd, "8000");
    EXPECT_EQ(descriptors().items(kHsPlayList), (Texts{"8000 Hz", "44100 Hz"}));
    EXPECT_EQ(descriptors().focus(), CDescriptorParam::kCustomValue);
    EXPECT_TRUE(messageTexts().empty());

    // The legal values in the order the refusal message lists them.
    const std::string accepted =
        "48000, 24000, 16000, 12000, 9600, 8000, 44100, 22050, 14700, 11025, 8820, 7350, 6300";
    // 4294967296048000 is 2^32 × 1000000 + 48000, so only its low 32 bits would read 48000; it is
    // refused like the others.
    for (const std::string value : {"6000", "12700", "32000", "4294967296048000"}) {
        add(kHsPlayAdd, value);
        EXPECT_EQ(messageTexts(), Texts{value +
                                        " Hz is not a legal sample frequency! Legal "
                                        "values (Hz): " +
                                        accepted});
    }
    add(kHsPlayAdd, "8000");
    EXPECT_EQ(messageTexts(), Texts{"This value has exist!"});
    add(kHsPlayAdd, "");
    EXPECT_EQ(messageTexts(), Texts{"Please input a value!"});
    add(kHsPlayAdd, "80 00");
    EXPECT_EQ(messageTexts(), Texts{"Please input a digit value!"});
    // The full-speed playback list already holds all 10 of its values, so even a legal value is
    // refused there.
    add(kFsPlayAdd, "48000");
    EXPECT_EQ(messageTexts(), Texts{"Error: you cannot add samp-freq any more!"});
    EXPECT_EQ(descriptors().items(kHsPlayList), (Texts{"8000 Hz", "44100 Hz"}));

    // The save writes the count 02 at 0x95F, just before the list, and each value as three bytes
    // high first: 8000 is 00 1F 40 and 44100 is 00 AC 44; the other 13 slots stay FF.
    save();
    const Bytes after = blockCopy();
    EXPECT_EQ(after[0x95F], 0x02);
    const Bytes expected{0x00, 0x1F, 0x40, 0x00, 0xAC, 0x44};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), after.begin() + 0x960));
    EXPECT_TRUE(FilledWith(std::span(after).subspan(0x966, 13 * 3), 0xFF));
}

TEST_F(DescriptorPageTest, TheSixteenthHighSpeedValueIsRefused) {
    Bytes block = FixedBlock(true, true);
    // Fifteen three-byte entries, values 1 to 15, fill every slot of the high-speed record list.
    for (std::size_t i = 0; i < 15; ++i) {
        block[0x911 + 3 * i] = 0;
        block[0x912 + 3 * i] = 0;
        block[0x913 + 3 * i] = static_cast<std::uint8_t>(i + 1);
    }
    open(kFixed471, MemoryKind::SerialFlash, block);
    add(kHsRecAdd, "48000");
    EXPECT_EQ(messageTexts(), Texts{"Error: you cannot add samp-freq any more!"});
    EXPECT_EQ(descriptors().items(kHsRecList).size(), 15u);
}

TEST_F(DescriptorPageTest, DeleteNeedsASelectedEntryAndLeavesOne) {
    open(kFixed471, MemoryKind::SerialFlash, FixedBlock(true, true));
    // Delete works on the list that last got the focus: the empty playback list, the one-entry
    // full-speed record list, then the high-speed record list with nothing selected.
    descriptors().userEvent({EventKind::FocusIn, kHsPlayList});
    descriptors().userClick(CDescriptorParam::kDelete);
    EXPECT_EQ(messageTexts(), Texts{"No item to delete!"});
    descriptors().userEvent({EventKind::FocusIn, kFsRecList});
    descriptors().userClick(CDescriptorParam::kDelete);
    EXPECT_EQ(messageTexts(), Texts{"ListBox cannot be empty!"});
    descriptors().userEvent({EventKind::FocusIn, kHsRecList});
    descriptors().userClick(CDescriptorParam::kDelete);
    EXPECT_EQ(messageTexts(), Texts{"Please select one item!"});
    // Index 1 is 16000; deleting it drops the count from 03 to 02.
    descriptors().userSelect(kHsRecList, 1);
    descriptors().userClick(CDescriptorParam::kDelete);
    EXPECT_TRUE(messageTexts().empty());
    EXPECT_EQ(descriptors().items(kHsRecList), (Texts{"8000 Hz", "48000 Hz"}));
    EXPECT_EQ(descriptors().text(kHsRecCount), "02");
}

TEST_F(DescriptorPageTest, HidReportIsCountedWhenItsBoxLosesTheFocus) {
    open(kFixed694, MemoryKind::SerialFlash, FixedBlock(true, true));
    // The report's length is two bytes high first at 0x805 (0x0003); each report byte shows as a
    // 0x.. entry followed by ", ".
    EXPECT_EQ(descriptors().text(CDescriptorParam::kHidReport), "0x05, 0x01, 0x09, ");
    descriptors().userType(CDescriptorParam::kHidReport, "0x06, 0x02, 0x0a");
    // The length is counted again only when the box loses the focus: three entries give 0003.
    descriptors().userEvent({EventKind::FocusOut, CDescriptorParam::kHidReport});
    EXPECT_EQ(descriptors().text(CDescriptorParam::kHidReportLength), "0003");
    save();
    EXPECT_EQ(messageTexts(), Texts{kSaveWithGo});
    const Bytes after = blockCopy();
    // Stored as length 00 03, the three bytes from 0x807, and FF over the rest of the 240-byte
    // area (3 + 237).
    EXPECT_EQ(after[0x805], 0x00);
    EXPECT_EQ(after[0x806], 0x03);
    EXPECT_EQ(after[0x807], 0x06);
    EXPECT_EQ(after[0x808], 0x02);
    EXPECT_EQ(after[0x809], 0x0A);
    EXPECT_TRUE(FilledWith(std::span(after).subspan(0x80A, 237), 0xFF));

    open(kFixed694, MemoryKind::SerialFlash, FixedBlock(true, true));
    // "05 01" yields no valid entries, so the warning shows and the length keeps its earlier 0003.
    descriptors().userType(CDescriptorParam::kHidReport, "05 01");
    descriptors().userEvent({EventKind::FocusOut, CDescriptorParam::kHidReport});
    EXPECT_EQ(messageTexts(), Texts{"Warning: The count of valid data in HID-RPT is Zero!"});
    EXPECT_EQ(descriptors().text(CDescriptorParam::kHidReportLength), "0003");
}

TEST_F(DescriptorPageTest, ReportLengthsPastTheAreaAreStoredAfterTheirWarning) {
    Bytes block = FixedBlock(true, true);
    // Length 0x0120 is 288, past the 240-byte area; the save warns and stores 240 bytes, so the
    // block comes back unchanged.
    block[0x805] = 0x01;
    block[0x806] = 0x20;
    for (std::size_t i = 0; i < 240; ++i)
        block[0x807 + i] = static_cast<std::uint8_t>(i);
    open(kFixed694, MemoryKind::SerialFlash, block);
    EXPECT_EQ(descriptors().text(CDescriptorParam::kHidReportLength), "0120");
    save();
    EXPECT_EQ(messageTexts(),
              (Texts{"The length of HID_RPT overstep limit(240 Byte), there only save 240 Byte!",
                     kSaveWithGo}));
    EXPECT_EQ(blockCopy(), block);

    // A length of FFFF leaves the report box empty.
    block[0x805] = block[0x806] = 0xFF;
    open(kFixed694, MemoryKind::SerialFlash, block);
    EXPECT_EQ(descriptors().text(CDescriptorParam::kHidReport), "");
}

} // namespace
} // namespace tindrel::test
