/*
 * Tests of the config editor through WindowSetFixture. They cover the alignment and timing rules
 * that Save checks, which only warn and still store the typed value. They also cover the
 * conversion between a scaling code and its two lists, the two auto-count buttons and browsing
 * mode. In browsing mode, Add and Delete renumber configs and the places in the tree that name
 * them. The rest covers "Not Set" and "Disuse", the read-only rules of an opening, and how the
 * window set dispatches to the ASIC and XU editors. Each test opens a config (openResolution,
 * openFrameRate, browseConfigs or openConfig) before replaying user actions.
 */
#include "WindowSetFixture.h"
#include "ui/timing/ConfigFields.h"

#include <gtest/gtest.h>
#include <string>

namespace tindrel {
namespace {

namespace c = config_id;
using test::WindowSetFixture;

// A config whose window passes every alignment rule of every backend.
void MakeAligned(ConfigRecord& record) {
    // 640 is a multiple of 16, 480 of 8, a VStart of 16 of 2, 1280 of 8, 1024 of 4 and an HStart
    // of 0 of 4, so none of the rules in the table below fire until one field is retyped.
    record.outputWidth = 640;
    record.outputHeight = 480;
    record.outputHStart = 0;
    record.outputVStart = 16;
    record.inputWidth = 1280;
    record.inputHeight = 1024;
    record.inputHStart = 0;
    record.inputVStart = 0;
}

// The value of the field a box shows.
std::uint32_t FieldValue(const ConfigRecord& record, ControlId box) {
    // A linear search of ConfigFields for the field bound to this box.
    for (const ConfigField& field : ConfigFields()) {
        if (field.box == box)
            return field.get(record);
    }
    // An unknown box fails the test and returns 0 instead of aborting, so the remaining checks
    // still run.
    ADD_FAILURE() << "no field for box " << box;
    return 0;
}

// An empty warnings list means the typed value passes every rule of that backend.
struct AlignmentCase {
    TimingBackend backend;
    ControlId box;
    const char* typed;
    std::vector<std::string> warnings;
};

class ConfigAlignment : public ::testing::TestWithParam<AlignmentCase> {};

// The rules of a resolution's config only warn: the typed value is stored all the same.
TEST_P(ConfigAlignment, WarnsByBackendAndStores) {
    const AlignmentCase& row = GetParam();
    WindowSetFixture f(row.backend);
    MakeAligned(f.document.config(1));
    f.openResolution(1);
    EXPECT_TRUE(f.config.visible());
    EXPECT_EQ(f.config.title(), "Config 1");
    f.config.userType(row.box, row.typed);
    f.config.userClick(c::SaveConfig);
    EXPECT_EQ(f.messages(), row.warnings);
    // The editor closes after Save even when it warns.
    EXPECT_FALSE(f.config.visible());
    // The stored field must equal the typed text read as a number, whether or not a warning was
    // shown.
    EXPECT_EQ(FieldValue(f.document.config(1), row.box), std::stoul(row.typed));
    EXPECT_FALSE(f.windows.hasUnsavedChanges(SubEditorKind::Config));
}

// 1284 is a multiple of 4 but not of 8, so it warns on Fixed694 and passes on Fixed583, where only
// odd widths such as 1281 warn; an HStart of 2 fails Fixed694's multiple of 4, and Fixed471 has no
// output width rule.
INSTANTIATE_TEST_SUITE_P(
    Rules, ConfigAlignment,
    ::testing::Values(AlignmentCase{TimingBackend::Fixed694,
                                    c::OutputWidth,
                                    "650",
                                    {"Output Window Width Is Not A Multiple Of 16 !!"}},
                      AlignmentCase{TimingBackend::Fixed583,
                                    c::OutputHeight,
                                    "484",
                                    {"Output Window Height Is Not A Multiple Of 8 !!"}},
                      AlignmentCase{TimingBackend::Fixed694,
                                    c::OutputVStart,
                                    "3",
                                    {"Output Window VStart Is Not A Multiple Of 2 !!"}},
                      AlignmentCase{TimingBackend::Fixed694,
                                    c::InputWidth,
                                    "1284",
                                    {"Input Window Width Is Not A Multiple Of 8 !!"}},
                      AlignmentCase{TimingBackend::Fixed583, c::InputWidth, "1284", {}},
                      AlignmentCase{TimingBackend::Fixed583,
                                    c::InputWidth,
                                    "1281",
                                    {"Input Window Width Is Not A Multiple Of 2 !!"}},
                      AlignmentCase{TimingBackend::Fixed694,
                                    c::InputHeight,
                                    "1022",
                                    {"Input Window Height Is Not A Multiple Of 4 !!"}},
                      AlignmentCase{TimingBackend::Fixed694,
                                    c::InputHStart,
                                    "2",
                                    {"Input Window HStart Is Not A Multiple Of 4 !!"}},
                      AlignmentCase{TimingBackend::Fixed583, c::InputHStart, "2", {}},
                      AlignmentCase{TimingBackend::Fixed471, c::OutputWidth, "650", {}}));

// Every failing rule is shown, in order, and the checks go on after each.
TEST(ConfigDlgTest, EveryFailingRuleWarnsInOrder) {
    // 650 breaks the multiple-of-16 width rule and 6 breaks the multiple-of-4 HStart rule; both
    // warnings appear in rule order and both values are stored.
    WindowSetFixture f(TimingBackend::Fixed694);
    MakeAligned(f.document.config(1));
    f.openResolution(1);
    f.config.userType(c::OutputWidth, "650");
    f.config.userType(c::InputHStart, "6");
    f.config.userClick(c::SaveConfig);
    EXPECT_EQ(f.messages(),
              (std::vector<std::string>{"Output Window Width Is Not A Multiple Of 16 !!",
                                        "Input Window HStart Is Not A Multiple Of 4 !!"}));
    EXPECT_EQ(f.document.config(1).outputWidth, 650);
    EXPECT_EQ(f.document.config(1).inputHStart, 6);
}

// One timing row: the backend, the config number (from 1), the format it is opened with, the box
// typed into, the typed text and the expected warnings.
struct TimingCase {
    TimingBackend backend;
    std::size_t config;
    FormatType type;
    ControlId box;
    const char* typed;
    std::vector<std::string> warnings;
};

class ConfigTimingChecks : public ::testing::TestWithParam<TimingCase> {};

TEST_P(ConfigTimingChecks, WarnAndStore) {
    const TimingCase& row = GetParam();
    WindowSetFixture f(row.backend);
    // configIsHighSpeed is indexed from 0, so config n reads entry n - 1; its flag decides which
    // speed the config is opened as.
    f.openFrameRate(row.config, f.document.configIsHighSpeed[row.config - 1] != 0, row.type);
    f.config.userType(row.box, row.typed);
    f.config.userClick(c::SaveConfig);
    EXPECT_EQ(f.messages(), row.warnings);
    EXPECT_EQ(FieldValue(f.document.config(row.config), row.box), std::stoul(row.typed));
}

// Config 5 is High Speed MJPG; config 6 is Full Speed with a High Speed frame size of 614,400.
INSTANTIATE_TEST_SUITE_P(
    Rules, ConfigTimingChecks,
    ::testing::Values(
        TimingCase{TimingBackend::Fixed583,
                   5,
                   FormatType::Mjpg,
                   c::PayloadHs,
                   "1024",
                   {"Pay Load Size HS Is Over 800 !!"}},
        TimingCase{TimingBackend::Fixed583, 5, FormatType::Mjpg, c::PayloadHs, "800", {}},
        TimingCase{TimingBackend::Fixed694, 5, FormatType::Mjpg, c::PayloadHs, "1024", {}},
        TimingCase{TimingBackend::Fixed583, 1, FormatType::Yuy2, c::PayloadHs, "1024", {}},
        TimingCase{TimingBackend::Fixed694,
                   6,
                   FormatType::Yuy2,
                   c::FrameSizeFs,
                   "0",
                   {"Frame Size Is 0 !!"}},
        TimingCase{TimingBackend::Fixed694, 1, FormatType::Yuy2, c::FrameSizeFs, "0", {}},
        TimingCase{TimingBackend::Fixed694,
                   1,
                   FormatType::Yuy2,
                   c::FrameSizeHs,
                   "0",
                   {"Frame Size Is 0 !!"}}));

// A Full Speed config shows its Full Speed sizes only, a High Speed config its High Speed ones.
TEST(ConfigDlgTest, ShowsTheSizesOfTheConfigsSpeed) {
    WindowSetFixture f(TimingBackend::Fixed694);
    // Config 6 is opened as Full Speed, so the HS payload is hidden and the FS boxes are shown.
    f.openFrameRate(6, false);
    EXPECT_FALSE(f.config.isShown(c::PayloadHs));
    EXPECT_FALSE(f.config.isShown(c::FrameSizeHs - 1));
    EXPECT_TRUE(f.config.isShown(c::PayloadFs));
    EXPECT_TRUE(f.config.isShown(c::FrameSizeFs));
    // The fixture's FS frame size is shown as its decimal value.
    EXPECT_EQ(f.config.text(c::FrameSizeFs), std::to_string(0x01020304));
    f.openFrameRate(1);
    EXPECT_TRUE(f.config.isShown(c::PayloadHs));
    EXPECT_FALSE(f.config.isShown(c::PayloadFs));
    // A frame rate's config shows neither the browsing list nor the raw initial table text box.
    EXPECT_FALSE(f.config.isShown(c::List));
    EXPECT_FALSE(f.config.isShown(c::InitialTableText));
}

TEST(ConfigScalingTest, EveryDerivedCodeDecodesToAPairThatGivesItBack) {
    // Each code is turned into its two list entries and back; the entry of the second list is
    // expected never to be negative here.
    for (std::uint8_t code : {0, 1, 3, 4, 7, 21, 28, 29, 31}) {
        const ScalingSelection entries = ScalingEntries(code);
        EXPECT_GE(entries.fifths, 0) << int(code);
        EXPECT_EQ(ScalingCode(entries.average, entries.fifths), code) << int(code);
    }
    EXPECT_EQ(ScalingEntries(31), (ScalingSelection{3, 2}));
    EXPECT_EQ(ScalingEntries(21), (ScalingSelection{1, 1}));
    // Low bits 2 stand for no entry of the second list; unknown high bits for "None".
    EXPECT_EQ(ScalingEntries(2), (ScalingSelection{0, -1}));
    EXPECT_EQ(ScalingEntries(8), (ScalingSelection{0, 0}));
    // With no entry chosen in either list the code is 0.
    EXPECT_EQ(ScalingCode(-1, -1), 0);
}

TEST(ConfigDlgTest, ScalingListsGiveTheCodeAndTheCodeSelectsTheLists) {
    WindowSetFixture f(TimingBackend::Fixed694);
    // Code 21 gives entries 1 and 1, shown as "1/2 Avg" and "3/5"; opening the config alone leaves
    // no unsaved change.
    f.document.config(2).scaling = 21;
    f.openFrameRate(2);
    EXPECT_EQ(f.config.text(c::ScalingAverage), "1/2 Avg");
    EXPECT_EQ(f.config.text(c::ScalingFifths), "3/5");
    EXPECT_EQ(f.config.text(c::ScalingCode), "21");
    EXPECT_FALSE(f.windows.hasUnsavedChanges(SubEditorKind::Config));

    // Entries 3 and 2 give code 31, the pair that ScalingEntries(31) returns above; changing a
    // list marks the config changed.
    f.config.userSelect(c::ScalingAverage, 3);
    f.config.userSelect(c::ScalingFifths, 2);
    EXPECT_EQ(f.config.text(c::ScalingAverage), "1/4 Avg");
    EXPECT_EQ(f.config.text(c::ScalingFifths), "4/5");
    EXPECT_EQ(f.config.text(c::ScalingCode), "31");
    EXPECT_TRUE(f.windows.hasUnsavedChanges(SubEditorKind::Config));
    f.config.userClick(c::SaveConfig);
    EXPECT_EQ(f.document.config(2).scaling, 31);
}

// From a 640×480 output and a 1280×1024 input the button fills the output starts 0 and 16 and
// scaling code 4, shown as "1/2 No Avg" with "None" in the second list.
TEST(ConfigDlgTest, WindowAutoCountDerivesStartsAndScaling) {
    WindowSetFixture f(TimingBackend::Fixed694);
    f.openResolution(1);
    f.config.userType(c::OutputWidth, "640");
    f.config.userType(c::OutputHeight, "480");
    f.config.userType(c::InputWidth, "1280");
    f.config.userType(c::InputHeight, "1024");
    f.config.userClick(c::WindowAutoCount);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.config.text(c::OutputHStart), "0");
    EXPECT_EQ(f.config.text(c::OutputVStart), "16");
    EXPECT_EQ(f.config.text(c::ScalingCode), "4");
    EXPECT_EQ(f.config.text(c::ScalingAverage), "1/2 No Avg");
    EXPECT_EQ(f.config.text(c::ScalingFifths), "None");

    // A derivation that fails leaves the fields as they were.
    f.config.userType(c::InputWidth, "0");
    f.config.userType(c::OutputHStart, "7");
    f.config.userClick(c::WindowAutoCount);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Input Window Width is 0 !!"});
    EXPECT_EQ(f.config.text(c::OutputHStart), "7");
}

TEST(ConfigDlgTest, SizesAutoCountFillsPayloadsAndFrameSizes) {
    WindowSetFixture f(TimingBackend::Fixed583);
    f.openFrameRate(5, true, FormatType::Mjpg);
    f.config.userType(c::OutputWidth, "640");
    f.config.userType(c::OutputHeight, "480");
    // A PckPerLine of 0 fails the derivation, and the typed HS payload of 5 is kept.
    f.config.userType(c::PckPerLine, "0");
    f.config.userType(c::PayloadHs, "5");
    f.config.userClick(c::SizesAutoCount);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"PCK Per Line is 0 !!"});
    EXPECT_EQ(f.config.text(c::PayloadHs), "5");

    // With 640×480 and a PckPerLine of 1600 the button fills an FS payload of 800, an HS frame
    // size of 614989 and an FS frame size of 307789.
    f.config.userType(c::PckPerLine, "1600");
    f.config.userClick(c::SizesAutoCount);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.config.text(c::PayloadFs), "800");
    EXPECT_EQ(f.config.text(c::FrameSizeHs), "614989");
    EXPECT_EQ(f.config.text(c::FrameSizeFs), "307789");
}

// Browsing: Add appends a number and leaves its record; Delete moves the later configs down and
// clears the last.
TEST(ConfigDlgTest, BrowsingDeleteOfConfigThreeOfFive) {
    WindowSetFixture f(TimingBackend::Fixed694);
    // ClearAsNew leaves no configs, so the browsing list starts empty and each Add appends the
    // next number and raises configCount.
    f.document.ClearAsNew();
    f.windows.browseConfigs();
    EXPECT_EQ(f.config.title(), "Configs");
    EXPECT_TRUE(f.config.isShown(c::List));
    EXPECT_TRUE(f.config.items(c::List).empty());
    for (int n = 1; n <= 5; ++n)
        f.config.userClick(c::Add);
    EXPECT_EQ(f.config.items(c::List), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(f.document.configCount, 5u);
    for (int n = 1; n <= 5; ++n) {
        f.config.userSelect(c::List, n - 1);
        f.config.userType(c::OutputWidth, std::to_string(n * 100));
        // In browsing mode Save keeps the editor open and runs the frame rate checks; new records
        // have a zero frame size and no frame rate table, so both warn.
        f.config.userClick(c::Save);
        EXPECT_TRUE(f.config.visible());
        // A browsed config is checked as a frame rate's: the new records have neither.
        EXPECT_EQ(f.messages(), (std::vector<std::string>{"Frame Size Is 0 !!",
                                                          "Frame Rate Table Index Error !!"}));
    }
    // Index 2 is config 3, whose width was saved as 300.
    f.config.userSelect(c::List, 2);
    EXPECT_EQ(f.config.text(c::OutputWidth), "300");
    // Configs 4 and 5 move down to 3 and 4, and the last record is reset to a default
    // ConfigRecord.
    f.config.userClick(c::Delete);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.config.items(c::List), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(f.document.configCount, 4u);
    EXPECT_EQ(f.document.config(3).outputWidth, 400);
    EXPECT_EQ(f.document.config(4).outputWidth, 500);
    EXPECT_EQ(f.document.config(5), ConfigRecord{});
    // After a delete nothing is selected, so a second Delete only shows a message.
    f.config.userClick(c::Delete);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Please Select Configs No. First !!"});
}

// A config that the tree names is not deleted from the list: the tree would name another.
TEST(ConfigDlgTest, BrowsingDeleteRefusesAConfigTheTreeNames) {
    WindowSetFixture f(TimingBackend::Fixed694);
    // The whole document is copied so the refused delete can be shown to change nothing.
    const TimingTableDocument before = f.document;
    f.windows.browseConfigs();
    f.config.userSelect(c::List, 1);
    f.config.userClick(c::Delete);
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{
                  "Config 2 Is Used By The Timing Table !! Delete Its Place In The Tree First !!"});
    EXPECT_EQ(f.document, before);
}

// A config that no place names any more is deleted from the list, and the places that name the
// configs behind it follow them.
TEST(ConfigDlgTest, BrowsingDeleteRenumbersThePlacesOfTheLaterConfigs) {
    WindowSetFixture f(TimingBackend::Fixed694);
    // With the still count at 0 no place names config 4 any more, so it can be deleted.
    f.document.format(Speed::High, 1).stillCount = 0; // config 4 was the still
    const ConfigRecord fifth = f.document.config(5);
    f.windows.browseConfigs();
    f.config.userSelect(c::List, 3);
    f.config.userClick(c::Delete);
    EXPECT_TRUE(f.messages().empty());
    // The fixture's count drops by one to 5. Config 5's record moves to 4, and the places naming
    // configs 5 and 6 now name 4 and 5. A place naming config 2, before the deleted one, keeps its
    // number.
    EXPECT_EQ(f.document.configCount, 5u);
    EXPECT_EQ(f.document.config(4), fifth);
    EXPECT_EQ(f.document.frameRates(Speed::High, 2, 1)[0].config, 4);
    EXPECT_EQ(f.document.frameRates(Speed::Full, 1, 1)[0].config, 5);
    EXPECT_EQ(f.document.frameRates(Speed::High, 1, 1)[1].config, 2);
}

// Switching configs in the list asks about the changes of the one shown.
TEST(ConfigDlgTest, BrowsingAsksBeforeLeavingAChangedConfig) {
    WindowSetFixture f(TimingBackend::Fixed694);
    f.windows.browseConfigs();
    f.config.userSelect(c::List, 0);
    f.config.userType(c::Pck, "77");
    // Cancel on the question keeps config 1 selected with its typed Pck of 77.
    f.host.queueAnswer({AnswerKind::Cancel});
    f.config.userSelect(c::List, 1);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Save Changes to Config 1 ?"});
    EXPECT_EQ(f.config.selection(c::List), 0);
    EXPECT_EQ(f.config.text(c::Pck), "77");
    // Yes stores 77 in config 1 and then shows config 2, whose Pck is the fixture's 48000002.
    f.host.queueAnswer({AnswerKind::Yes});
    f.config.userSelect(c::List, 1);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Save Changes to Config 1 ?"});
    EXPECT_EQ(f.document.config(1).pck, 77u);
    EXPECT_EQ(f.config.text(c::Pck), std::to_string(48000002));
}

// One backend and the IQ table number expected after saving a config whose initial table is
// kNoTable.
struct NotSetCase {
    TimingBackend backend;
    std::uint8_t iqAfter;
};

// "Not Set" stores 0xFE, and backend 2 gives the IQ table the same number.
TEST(ConfigDlgTest, NotSetStoresNoTableAndTheIqTableFollowsOnBackendTwo) {
    // On Fixed583 Save copies kNoTable to the IQ table as well; on Fixed694 the IQ table keeps its
    // 0x77.
    for (const NotSetCase row : {NotSetCase{TimingBackend::Fixed583, kNoTable},
                                 NotSetCase{TimingBackend::Fixed694, 0x77}}) {
        WindowSetFixture f(row.backend);
        f.document.config(1).initialTable = kNoTable;
        f.document.config(1).iqTable = 0x77;
        f.openFrameRate(1);
        // kNoTable is no item of the two-entry list, so nothing is selected.
        EXPECT_EQ(f.config.selection(c::InitialTable), -1);
        EXPECT_EQ(f.config.items(c::InitialTable), (std::vector<std::string>{"1", "2"}));
        f.config.userClick(c::SaveConfig);
        EXPECT_TRUE(f.messages().empty());
        EXPECT_EQ(f.document.config(1).initialTable, kNoTable);
        EXPECT_EQ(f.document.config(1).iqTable, row.iqAfter);
    }
    WindowSetFixture f(TimingBackend::Fixed583);
    f.openFrameRate(1);
    // Choosing index 1 (table 2) opens the initial editor in view mode. Save stores 2 as both the
    // initial and the IQ table and hides that editor.
    f.config.userSelect(c::InitialTable, 1);
    EXPECT_TRUE(f.initial.visible());
    EXPECT_TRUE(f.initial.viewMode());
    f.config.userClick(c::SaveConfig);
    EXPECT_EQ(f.document.config(1).initialTable, 2);
    EXPECT_EQ(f.document.config(1).iqTable, 2);
    EXPECT_FALSE(f.initial.visible());
}

// "Disuse" takes the frame rate table list out of use; Save stores 0xFE.
TEST(ConfigDlgTest, DisuseStoresNoFrameRateTable) {
    WindowSetFixture f(TimingBackend::Fixed694);
    f.openFrameRate(2);
    // Config 2 names frame rate table 1, shown at index 0 and enabled.
    EXPECT_EQ(f.config.selection(c::FrameRateTable), 0);
    EXPECT_TRUE(f.config.isEnabled(c::FrameRateTable));
    f.config.userClick(c::Disuse);
    EXPECT_FALSE(f.config.isEnabled(c::FrameRateTable));
    EXPECT_EQ(f.config.selection(c::FrameRateTable), -1);
    EXPECT_TRUE(f.windows.hasUnsavedChanges(SubEditorKind::Config));
    f.config.userClick(c::SaveConfig);
    EXPECT_EQ(f.document.config(2).frameRateTable, kNoTable);

    // Unticked without a table chosen it still means no table; a choice stores the table.
    f.openFrameRate(2);
    // Reopened after storing kNoTable, the config shows Disuse ticked.
    EXPECT_TRUE(f.config.isChecked(c::Disuse));
    // Unticking enables the list but chooses nothing; choosing index 0 shows the frame rate
    // editor, and Save then stores table 1.
    f.config.userClick(c::Disuse);
    EXPECT_TRUE(f.config.isEnabled(c::FrameRateTable));
    f.config.userSelect(c::FrameRateTable, 0);
    EXPECT_TRUE(f.frameRate.visible());
    f.config.userClick(c::SaveConfig);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.document.config(2).frameRateTable, 1);
}

// A config whose initial table was deleted holds 0: shown as table 0 with nothing chosen, it is
// repaired by choosing a table.
TEST(ConfigDlgTest, AConfigWithItsInitialTableDeletedIsRepairedByChoosingOne) {
    WindowSetFixture f(TimingBackend::Fixed694);
    f.document.config(1).initialTable = 0;
    MakeAligned(f.document.config(1));
    f.openResolution(1);
    // A stored 0 matches no list item, so nothing is selected and the text box shows 0.
    EXPECT_EQ(f.config.selection(c::InitialTable), -1);
    EXPECT_EQ(f.config.text(c::InitialTableText), "0");
    // Save warns that the index is wrong but still stores the 0, as the alignment rules do.
    f.config.userClick(c::SaveConfig);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Initial Table Index Error !!"});
    EXPECT_EQ(f.document.config(1).initialTable, 0);

    f.openResolution(1);
    // Choosing index 0 stores table 1 and Save passes without a message.
    f.config.userSelect(c::InitialTable, 0);
    f.config.userClick(c::SaveConfig);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.document.config(1).initialTable, 1);
}

// The tree's read-only rules: an inherited VGA window and a resolution's config.
TEST(ConfigDlgTest, OpeningRulesDisableTheirFields) {
    WindowSetFixture f(TimingBackend::Fixed694);
    ConfigOpening opening;
    opening.config = 3;
    // Both editable flags are cleared, so the Save button reads "Close" and the window, scaling,
    // table choice, Disuse, timing and auto-count controls are disabled, while the frame rate
    // table can still be viewed.
    opening.windowEditable = false;
    opening.frameRateEditable = false;
    f.windows.openConfig(opening);
    EXPECT_EQ(f.config.text(c::SaveConfig), "Close");
    for (ControlId id : {c::OutputWidth, c::InputVStart, c::InitialTable, c::ScalingAverage,
                         c::WindowAutoCount, c::EditInitialTable, c::FrameRateTable, c::Disuse,
                         c::Pck, c::FrameSizeHs, c::SizesAutoCount})
        EXPECT_FALSE(f.config.isEnabled(id)) << id;
    EXPECT_TRUE(f.config.isEnabled(c::EditFrameRateTable));

    // Opening through openFrameRate sets the editable rules again: fields are enabled and the
    // button reads "Save Config", but the format index stays disabled.
    f.openFrameRate(3);
    EXPECT_EQ(f.config.text(c::SaveConfig), "Save Config");
    for (ControlId id : {c::OutputWidth, c::InitialTable, c::FrameRateTable, c::Pck})
        EXPECT_TRUE(f.config.isEnabled(id)) << id;
    EXPECT_FALSE(f.config.isEnabled(c::FormatIndex));
}

// The ASIC settings and XU editors are reached through their seam.
TEST(TimingEditorWindowSetTest, DispatchesTheSettingsEditors) {
    WindowSetFixture f(TimingBackend::Fixed694);
    // show, hide, save and ownCheck are forwarded to the fakes, which record each call.
    // hasUnsavedChanges and clearUnsavedChanges read and reset the fake's unsaved flag and add
    // nothing to its calls.
    f.windows.show(SubEditorKind::Asic);
    f.windows.hide(SubEditorKind::Xu);
    f.asic.unsaved = true;
    EXPECT_TRUE(f.windows.hasUnsavedChanges(SubEditorKind::Asic));
    EXPECT_FALSE(f.windows.hasUnsavedChanges(SubEditorKind::Xu));
    EXPECT_TRUE(f.windows.save(SubEditorKind::Asic));
    f.windows.clearUnsavedChanges(SubEditorKind::Asic);
    EXPECT_FALSE(f.asic.unsaved);
    // checkPasses set to false makes the XU fake fail its own check, and the window set returns
    // that result.
    f.xu.checkPasses = false;
    EXPECT_FALSE(f.windows.ownCheck(SubEditorKind::Xu));
    EXPECT_EQ(f.asic.calls, (std::vector<std::string>{"show", "save"}));
    EXPECT_EQ(f.xu.calls, (std::vector<std::string>{"hide", "ownCheck"}));

    // The config caption is the tree item's while the config is the tree's.
    f.windows.setConfigCaption("30.0 fps (1)");
    f.openFrameRate(1);
    EXPECT_EQ(f.windows.configCaption(), "30.0 fps (1)");
    f.windows.browseConfigs();
    EXPECT_EQ(f.windows.configCaption(), "");
}

} // namespace
} // namespace tindrel
