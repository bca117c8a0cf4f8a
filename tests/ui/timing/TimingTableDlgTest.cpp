/*
 * Drives CTimingTableDlg through a ScriptedHost with clicks, selections, typing, right-clicks
 * answered by queued menu entries and double-clicks, then checks the document and the tree
 * control. The fixture wires a Fixed694 document, a simulated camera and RecordingWindows to the
 * dialog, and SetUp creates and shows it. Answers must be queued before the action that asks for
 * them. After each command, expectSound compares the tree order checks and the tree text with the
 * document. Messages are drained from the host, so each check sees only those raised since the
 * last drain. A separate test saves a two-table 471 file and switches between its tables.
 */
#include "ui/timing/TimingTableDlg.h"

#include "TreeInvariants.h"
#include "device/sim/SimulatedCamera.h"
#include "dialog/ScriptedHost.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"
#include "timing/SampleDocument.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingFile.h"
#include "timing/TreeEdits.h"
#include "ui/timing/TimingTableIds.h"
#include "ui/timing/TreeMenu.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tindrel {
namespace {

namespace t = timing_id;
using Level = TreePlace::Level;

constexpr const char* kConfirmNew =
    "All Modifications Will Be Cleared !!\nAre You Sure To Do This Process ?";

// The sub-editors as the tree editor sees them, recording what it opens.
class RecordingWindows : public DocumentEditorWindows {
public:
    using DocumentEditorWindows::DocumentEditorWindows;
    // Records each opening instead of showing a config window, so tests can read its config number
    // and editable flags.
    void openConfig(const ConfigOpening& opening) override { opened.push_back(opening); }
    std::vector<ConfigOpening> opened;
};

class TimingTableDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.createWindow(dialog);
        dialog.show(true);
    }

    // A new document: the positions of YUY2 and MJPG (0: not ticked) and the preset.
    void newDocument(int yuy2, int mjpg, int preset) {
        // New asks for confirmation first, so the Yes must already be queued when the click
        // arrives.
        host.queueAnswer({AnswerKind::Yes});
        dialog.userClick(t::New);
        if (yuy2 != 0)
            dialog.userClick(t::Yuy2Type);
        if (mjpg != 0)
            dialog.userClick(t::MjpgType);
        dialog.userSelect(t::Preset, preset);
        dialog.userClick(t::Next);
        // Relies on the position button ids being consecutive: position 2 is Yuy2Position1 + 1.
        if (yuy2 != 0)
            dialog.userClick(t::Yuy2Position1 + yuy2 - 1);
        if (mjpg != 0)
            dialog.userClick(t::MjpgPosition1 + mjpg - 1);
        dialog.userClick(t::FormatIndexOk);
        // The confirmation is the only message a successful New raises; this also drains it.
        EXPECT_EQ(messages(), std::vector<std::string>{kConfirmNew});
        expectSound();
    }

    // Walks the slash-separated labels from the root, taking at each level the child whose text
    // matches (the last one if several do); a missing label records a test failure.
    TreeItemId item(const std::string& path) const {
        TreeItemId at = kNoTreeItem;
        std::istringstream parts(path);
        for (std::string label; std::getline(parts, label, '/');) {
            TreeItemId found = kNoTreeItem;
            for (TreeItemId child : dialog.treeChildren(t::Tree, at))
                if (dialog.treeItemText(t::Tree, child) == label)
                    found = child;
            EXPECT_NE(found, kNoTreeItem) << path;
            at = found;
        }
        return at;
    }

    void menu(const std::string& path, const std::string& entry) {
        // The entry is queued before the right-click, so the host picks it when the dialog pops up
        // its menu.
        host.queueAnswer({AnswerKind::Menu, entry});
        dialog.userTreeEvent(t::Tree, EventKind::RightClick, item(path));
    }

    // The second field is typed only when given; frame-rate panels hide the height field and need
    // only the first.
    void panelSave(const std::string& first, const std::string& second = "") {
        dialog.userType(t::PanelFirst, first);
        if (!second.empty())
            dialog.userType(t::PanelHeight, second);
        dialog.userClick(t::PanelSave);
    }

    // After every command: config numbers in tree order, every reference valid, and the tree
    // control showing the document.
    void expectSound() {
        EXPECT_EQ(test::TreeOrderFaults(document), "");
        EXPECT_EQ(test::TreeText(dialog, t::Tree), test::ExpectedTreeText(document));
    }

    // Takes every pending message, so the next call sees only messages raised after this one.
    std::vector<std::string> messages() {
        std::vector<std::string> texts;
        while (auto message = host.takeMessage())
            texts.push_back(message->text);
        return texts;
    }

    // Position and resolution are 1-based, as in intervals(Speed::Full, 1, 1).
    std::vector<std::uint16_t> intervals(Speed speed, std::size_t position, std::size_t r) {
        std::vector<std::uint16_t> result;
        for (const FrameRateEntry& entry : document.frameRates(speed, position, r))
            result.push_back(entry.interval);
        return result;
    }

    ScriptedHost host;
    SimulatedCamera camera{CameraProfile{}, BlankImages(CameraProfile{})};
    TimingTableDocument document{TimingBackend::Fixed694};
    RecordingWindows windows{document};
    // Declared last so that it is constructed after the host, document, camera and windows it
    // refers to, since members initialise in declaration order.
    CTimingTableDlg dialog{host, document, camera, windows};
};

constexpr const char* kHighVga = "Timing Table/High Speed/YUY2/Video/640 x 480";

TEST_F(TimingTableDlgTest, NewVgaDocumentWithYuy2AndMjpgFollowsThePresets) {
    newDocument(1, 2, 0);
    EXPECT_TRUE(messages().empty());
    const FormatBlock& highYuy2 = document.format(Speed::High, 1);
    const FormatBlock& highMjpg = document.format(Speed::High, 2);
    const FormatBlock& fullYuy2 = document.format(Speed::Full, 1);
    const FormatBlock& fullMjpg = document.format(Speed::Full, 2);
    EXPECT_EQ(document.speed(Speed::High).formatCount, 2);
    EXPECT_EQ(document.speed(Speed::Full).formatCount, 2);
    for (const FormatBlock* block : {&highYuy2, &highMjpg, &fullMjpg}) {
        EXPECT_EQ(block->videoCount, 5);
        EXPECT_EQ(block->stillCount, 5);
        for (std::size_t r = 0; r < 5; ++r)
            EXPECT_EQ(block->frameRateCount[r], 5);
    }
    EXPECT_EQ(fullYuy2.videoCount, 1);
    EXPECT_EQ(fullYuy2.stillCount, 1);
    // Full Speed YUY2 holds one resolution with one rate, while High Speed rates are listed with
    // rising intervals.
    EXPECT_EQ(intervals(Speed::Full, 1, 1), std::vector<std::uint16_t>{0x1E84});
    EXPECT_EQ(intervals(Speed::High, 1, 1),
              (std::vector<std::uint16_t>{0x516, 0x7A1, 0xA2C, 0xF42, 0x1E84}));
    // High Speed YUY2 frame rates hold configs 1..25, resolution by resolution.
    for (std::size_t r = 1; r <= 5; ++r)
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(document.frameRates(Speed::High, 1, r)[k].config, (r - 1) * 5 + k + 1);
    // Three five-resolution blocks each hold 25 video and 5 still configs, and Full Speed YUY2
    // adds 1 + 1: 3 × 30 + 2 = 92, numbered High YUY2, High MJPG, Full YUY2, Full MJPG.
    EXPECT_EQ(document.configCount, 92u);
    const ConfigRecord& fullStill = document.config(fullYuy2.stillConfig[0]);
    EXPECT_EQ(fullStill.outputWidth, 320);
    EXPECT_EQ(fullStill.frameInterval, 0x1E84);
    EXPECT_EQ(document.config(1).inputWidth, 640);
    EXPECT_EQ(document.config(1).initialTable, kNoTable);
    // The number in parentheses is the config number; item() fails the test if any label is
    // missing.
    item("Timing Table/High Speed/YUY2/Video/640 x 480/30.0 fps (1)");
    item("Timing Table/High Speed/YUY2/Still/640 x 480 (26)");
    item("Timing Table/Full Speed/YUY2/Video/320 x 240/5.0 fps (61)");
    item("Timing Table/Full Speed/MJPG/Still/160 x 120 (92)");
}

TEST_F(TimingTableDlgTest, NewDocumentStepsRefuseMissingChoices) {
    host.queueAnswer({AnswerKind::Yes});
    dialog.userClick(t::New);
    EXPECT_TRUE(dialog.isShown(t::Yuy2Type));
    EXPECT_FALSE(dialog.isShown(t::RawType));
    // Next with no type ticked and then with no preset each raise one error, listed in that order
    // below.
    dialog.userClick(t::Next);
    dialog.userClick(t::Yuy2Type);
    dialog.userClick(t::Next);
    EXPECT_EQ(messages(), (std::vector<std::string>{kConfirmNew, "Format Type Select Error !!",
                                                    "Resolution Select Error !!"}));
    dialog.userSelect(t::Preset, 2);
    dialog.userClick(t::Next);
    // With one type chosen, only its first position is offered.
    EXPECT_TRUE(dialog.isEnabled(t::Yuy2Position1));
    EXPECT_FALSE(dialog.isEnabled(t::Yuy2Position1 + 1));
    EXPECT_FALSE(dialog.isEnabled(t::MjpgPosition1));
    EXPECT_FALSE(dialog.isShown(t::RawPosition1));
    dialog.userClick(t::FormatIndexOk);
    EXPECT_EQ(messages(), std::vector<std::string>{"Format Index Select Error !!"});
    // The refused OK leaves the document without any config.
    EXPECT_EQ(document.configCount, 0u);
    dialog.userClick(t::Yuy2Position1);
    dialog.userClick(t::FormatIndexOk);
    expectSound();
    // "2M": nine resolutions at High Speed, their frame rates from the YUY2 template.
    EXPECT_EQ(document.format(Speed::High, 1).videoCount, 9);
    // Index 8 is the ninth resolution, which holds a single frame rate.
    EXPECT_EQ(document.format(Speed::High, 1).frameRateCount[8], 1);
    EXPECT_EQ(document.speed(Speed::Full).formatCount, 1);
}

TEST_F(TimingTableDlgTest, PositionTakenByAnotherTypeIsCleared) {
    host.queueAnswer({AnswerKind::Yes});
    dialog.userClick(t::New);
    dialog.userClick(t::Yuy2Type);
    dialog.userClick(t::MjpgType);
    dialog.userSelect(t::Preset, 0);
    dialog.userClick(t::Next);
    dialog.userClick(t::Yuy2Position1);
    dialog.userClick(t::MjpgPosition1);
    // YUY2 already holds position 1, so the MJPG click there leaves MJPG unchecked.
    EXPECT_FALSE(dialog.isChecked(t::MjpgPosition1));
    EXPECT_TRUE(dialog.isChecked(t::Yuy2Position1));
}

TEST_F(TimingTableDlgTest, NewFrameRateTakesItsPlaceAndRenumbersTheLaterConfigs) {
    newDocument(1, 2, 0);
    const TreeItemId fps30 = item(std::string(kHighVga) + "/30.0 fps (1)");
    const TreeItemId fps20 = item(std::string(kHighVga) + "/20.0 fps (2)");
    // Copied before the insert, to show that the old last config moves to 93 unchanged.
    const ConfigRecord last = document.config(92);
    menu(kHighVga, "&New");
    EXPECT_EQ(dialog.text(t::Panel), "Frame Rate");
    EXPECT_EQ(dialog.text(t::PanelNew), "New Frame Rate");
    EXPECT_FALSE(dialog.isShown(t::PanelHeight));
    // 25 fps sorts between 30 and 20 by interval (0x516 < 0x61A < 0x7A1), so it becomes config 2
    // with pck 0, and each later config shifts up by one.
    panelSave("25");
    expectSound();
    EXPECT_EQ(intervals(Speed::High, 1, 1),
              (std::vector<std::uint16_t>{0x516, 0x61A, 0x7A1, 0xA2C, 0xF42, 0x1E84}));
    EXPECT_EQ(document.frameRates(Speed::High, 1, 1)[1].config, 2);
    EXPECT_EQ(document.config(2).frameInterval, 0x61A);
    EXPECT_EQ(document.config(2).pck, 0u);
    EXPECT_EQ(document.config(93), last);
    // The items stay; only their labels follow the numbers.
    EXPECT_EQ(item(std::string(kHighVga) + "/30.0 fps (1)"), fps30);
    EXPECT_EQ(item(std::string(kHighVga) + "/20.0 fps (3)"), fps20);

    menu(kHighVga, "&New");
    panelSave("7.5");
    expectSound();
    // The interval 0x1458 sorts between 0xF42 and 0x1E84, so the new rate is sixth of seven.
    EXPECT_EQ(intervals(Speed::High, 1, 1)[5], 0x1458);
    EXPECT_EQ(IntervalOfFrameRate(7.5), 0x1458);

    menu(kHighVga, "&New");
    panelSave("0");
    // 0.01 is refused with the same message as 0.
    panelSave("0.01");
    EXPECT_EQ(messages(), (std::vector<std::string>{"Frame Rate Is 0 !!", "Frame Rate Is 0 !!"}));
    expectSound();
}

TEST_F(TimingTableDlgTest, EditedFrameRateKeepsConfigNumbersRising) {
    newDocument(1, 2, 0);
    // Config 5 is the last VGA rate; at 60 fps it has the smallest interval, so its contents move
    // to config 1 to keep numbers rising in tree order.
    const ConfigRecord fps5 = document.config(5);
    menu(std::string(kHighVga) + "/5.0 fps (5)", "&Edit");
    EXPECT_EQ(dialog.text(t::PanelNow), "Now: 5.0");
    panelSave("60");
    expectSound();
    EXPECT_EQ(document.frameRates(Speed::High, 1, 1)[0].interval, IntervalOfFrameRate(60));
    EXPECT_EQ(document.config(1).outputWidth, fps5.outputWidth);
    EXPECT_EQ(document.config(1).frameInterval, IntervalOfFrameRate(60));
}

TEST_F(TimingTableDlgTest, NewResolutionsAndStillsKeepTemplateOrder) {
    newDocument(1, 2, 0);
    menu("Timing Table/High Speed/YUY2/Video", "&New");
    EXPECT_EQ(dialog.text(t::PanelNew), "New Resolution");
    // A zero width and then a zero height are each refused, with one message apiece.
    panelSave("0", "480");
    panelSave("640", "0");
    EXPECT_EQ(messages(), (std::vector<std::string>{"Width Is 0 !!", "Height Is 0 !!"}));
    panelSave("800", "600");
    expectSound();
    // 800 x 600 is appended as the sixth resolution with four frame rates.
    EXPECT_EQ(document.format(Speed::High, 1).videoCount, 6);
    EXPECT_EQ(document.resolutionSize(Speed::High, 1, 6),
              (std::pair<std::uint16_t, std::uint16_t>{800, 600}));
    EXPECT_EQ(document.format(Speed::High, 1).frameRateCount[5], 4);
    menu("Timing Table/High Speed/YUY2/Video", "&New");
    panelSave("400", "300");
    expectSound();
    // 400 x 300 is placed second rather than appended, following the template order.
    EXPECT_EQ(document.resolutionSize(Speed::High, 1, 2),
              (std::pair<std::uint16_t, std::uint16_t>{400, 300}));
    menu("Timing Table/High Speed/MJPG/Still", "&New");
    panelSave("1280", "960");
    expectSound();
    EXPECT_EQ(document.format(Speed::High, 2).stillCount, 6);
    // The still's config number is read from the document, since the inserts above have renumbered
    // it.
    menu("Timing Table/Full Speed/YUY2/Still/320 x 240 (" +
             std::to_string(document.format(Speed::Full, 1).stillConfig[0]) + ")",
         "&Edit");
    EXPECT_EQ(dialog.text(t::PanelNow), "Now: 320 x 240");
    panelSave("352", "288");
    expectSound();
}

TEST_F(TimingTableDlgTest, SetDefaultAndDeleteKeepConfigsInTreeOrder) {
    newDocument(1, 2, 0);
    // Config 21 is the first rate of 160 x 120, the fifth resolution (configs 21 to 25); Set
    // Default makes it resolution 1.
    const ConfigRecord small = document.config(21);
    menu("Timing Table/High Speed/YUY2/Video/160 x 120", "&Set Default");
    expectSound();
    EXPECT_EQ(document.resolutionSize(Speed::High, 1, 1),
              (std::pair<std::uint16_t, std::uint16_t>{160, 120}));
    EXPECT_EQ(document.config(1).outputWidth, small.outputWidth);
    EXPECT_EQ(document.config(1).resolutionIndex, 1);

    menu(std::string(kHighVga) + "/15.0 fps (8)", "&Delete");
    expectSound();
    menu(kHighVga, "&Delete");
    expectSound();
    menu("Timing Table/High Speed/MJPG/Still/320 x 240 (53)", "&Delete");
    expectSound();
    menu("Timing Table/Full Speed/MJPG/Still", "&Delete");
    expectSound();
    EXPECT_EQ(document.format(Speed::Full, 2).stillCount, 0);
    // One rate, the four rates left on 640 x 480, one High MJPG still and the five Full MJPG
    // stills: 92 − 11 = 81.
    EXPECT_EQ(document.configCount, 92u - 1 - 4 - 1 - 5);
    // A format without stills offers "&New Still" when its speed has another format.
    EXPECT_EQ(TreeMenuFor(document, {Level::Format, Speed::Full, 2}).size(), 1u);
    menu("Timing Table/Full Speed/MJPG", "&New Still");
    panelSave("640", "480");
    expectSound();
    EXPECT_EQ(document.format(Speed::Full, 2).stillCount, 1);
}

struct MenuCase {
    const char* name;
    TreePlace place;
    std::vector<std::string> entries;
};

TEST_F(TimingTableDlgTest, ContextMenusFollowTheItem) {
    newDocument(1, 2, 0);
    const std::vector<MenuCase> cases{
        {"root", {Level::Root}, {}},
        {"speed", {Level::Speed, Speed::High}, {}},
        {"format with stills", {Level::Format, Speed::High, 1}, {}},
        {"video", {Level::Video, Speed::High, 1}, {"&New"}},
        {"still branch", {Level::Still, Speed::High, 1}, {"&New", "&Delete"}},
        {"high 640 x 480", {Level::Resolution, Speed::High, 1, 1}, {"&New", "&Delete", "&Edit"}},
        {"full 640 x 480",
         {Level::Resolution, Speed::Full, 2, 1},
         {"&New", "&Delete", "&Edit", "&Inherit VGA"}},
        {"high 320 x 240",
         {Level::Resolution, Speed::High, 1, 3},
         {"&New", "&Delete", "&Edit", "&Set Default", "&Inherit VGA"}},
        {"sole full resolution",
         {Level::Resolution, Speed::Full, 1, 1},
         {"&New", "&Edit", "&Inherit VGA"}},
        {"frame rate of 640 x 480", {Level::FrameRate, Speed::High, 1, 1, 1}, {"&Delete", "&Edit"}},
        {"sole frame rate", {Level::FrameRate, Speed::Full, 1, 1, 1}, {"&Edit", "&Inherit VGA"}},
        {"still 640 x 480",
         {Level::StillItem, Speed::High, 1, 1},
         {"&Delete", "&Edit", "&Inherit VGA"}},
        {"sole still", {Level::StillItem, Speed::Full, 1, 1}, {"&Edit", "&Inherit VGA"}},
    };
    // In these cases, Delete is absent on a sole item, Set Default is absent on the first
    // resolution, and Inherit VGA is absent on High Speed 640 x 480 and its rates.
    for (const MenuCase& entry : cases) {
        std::vector<std::string> texts;
        for (const MenuEntry& menuEntry : TreeMenuFor(document, entry.place))
            texts.push_back(menuEntry.text);
        EXPECT_EQ(texts, entry.entries) << entry.name;
    }
}

TEST_F(TimingTableDlgTest, SoleFormatOffersNoMenu) {
    newDocument(1, 0, 0);
    host.queueAnswer({AnswerKind::Menu, "&New Still"});
    dialog.userTreeEvent(t::Tree, EventKind::RightClick, item("Timing Table/High Speed/YUY2"));
    // The queued answer is still waiting, so no menu was shown, yet the right-click still selected
    // the item.
    EXPECT_EQ(host.queuedAnswers(), 1u);
    EXPECT_EQ(dialog.selectedTreeItem(t::Tree), item("Timing Table/High Speed/YUY2"));
    EXPECT_TRUE(TreeMenuFor(document, {Level::Format, Speed::High, 1}).empty());
}

TEST_F(TimingTableDlgTest, InheritVgaOnANewDocument) {
    newDocument(1, 2, 0);
    menu("Timing Table/High Speed/YUY2/Video/320 x 240", "&Inherit VGA");
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(document.inheritFromVga);
    expectSound();
    // 320 x 240 at 30 fps (config 11) matches the VGA resolution's 30 fps: marked inherited.
    EXPECT_EQ(document.configInherited[10], 1);
    EXPECT_EQ(document.configInherited[0], 0);
    EXPECT_EQ(document.config(11).inputWidth, document.config(1).inputWidth);
    // The High Speed still 320 x 240 takes the last frame-rate config of its video resolution.
    const std::uint8_t still = document.format(Speed::High, 1).stillConfig[2];
    EXPECT_EQ(document.configInherited[still - 1], 1);
    EXPECT_EQ(document.config(still).frameInterval, 0x1E84);
    EXPECT_EQ(document.config(still).resolutionIndex, 3);
    // The Full Speed YUY2 320 x 240 at 5 fps takes the High Speed 320 x 240 at 5 fps.
    const std::uint8_t full = document.frameRates(Speed::Full, 1, 1)[0].config;
    EXPECT_EQ(document.configInherited[full - 1], 1);
    EXPECT_EQ(document.config(full).payloadSizeFs, 956);
    // 320 × 240 × 2 = 153600 bytes.
    EXPECT_EQ(document.config(full).frameSizeFs, 320u * 240 * 2);
    const auto entries = TreeMenuFor(document, {Level::Resolution, Speed::High, 1, 3});
    // The last entry, Inherit VGA, shows checked once it is on.
    EXPECT_TRUE(entries.back().checked);

    // Choosing the entry again turns inheritance off and clears the marks.
    menu("Timing Table/High Speed/YUY2/Video/320 x 240", "&Inherit VGA");
    EXPECT_FALSE(document.inheritFromVga);
    EXPECT_EQ(document.configInherited[10], 0);
}

TEST_F(TimingTableDlgTest, InheritVgaWithoutVgaResolutionReportsIt) {
    newDocument(1, 0, 0);
    // With MJPG not ticked, deleting High YUY2 640 x 480 leaves no VGA resolution to inherit from.
    menu(kHighVga, "&Delete");
    menu("Timing Table/High Speed/YUY2/Video/320 x 240", "&Inherit VGA");
    EXPECT_EQ(messages(), std::vector<std::string>{"No VGA Data !!"});
    EXPECT_FALSE(document.inheritFromVga);
    expectSound();
}

TEST_F(TimingTableDlgTest, DoubleClickOpensTheConfigWithItsReadOnlyRules) {
    newDocument(1, 2, 0);
    menu("Timing Table/High Speed/YUY2/Video/320 x 240", "&Inherit VGA");
    const TreeItemId rate = item("Timing Table/High Speed/YUY2/Video/320 x 240/30.0 fps (11)");
    dialog.userTreeEvent(t::Tree, EventKind::DoubleClick, rate);
    const TreeItemId resolution = item("Timing Table/Full Speed/MJPG/Video/640 x 480");
    dialog.userTreeEvent(t::Tree, EventKind::DoubleClick, resolution);
    // A double-click on a speed opens nothing, so three clicks give two openings.
    dialog.userTreeEvent(t::Tree, EventKind::DoubleClick, item("Timing Table/High Speed"));
    ASSERT_EQ(windows.opened.size(), 2u);
    const ConfigOpening& first = windows.opened[0];
    EXPECT_EQ(first.config, 11u);
    EXPECT_TRUE(first.highSpeed);
    // Config 11 is inherited from VGA after the menu choice above; the test expects only its frame
    // rate to stay editable.
    EXPECT_FALSE(first.windowEditable);
    EXPECT_TRUE(first.frameRateEditable);
    EXPECT_FALSE(first.timingEditable);
    EXPECT_FALSE(first.frameRateTableEditable);
    const ConfigOpening& second = windows.opened[1];
    EXPECT_EQ(second.type, FormatType::Mjpg);
    EXPECT_TRUE(second.fromResolution);
    EXPECT_FALSE(second.highSpeed);
    EXPECT_FALSE(second.windowEditable);
    EXPECT_FALSE(second.frameRateEditable);
    // Opening from a resolution gives its first frame-rate config.
    EXPECT_EQ(second.config, document.frameRates(Speed::Full, 2, 1)[0].config);
    auto bold = [&](TreeItemId id) {
        for (const TreeItem& entry : dialog.state(t::Tree).tree)
            if (entry.id == id)
                return entry.bold;
        return false;
    };
    EXPECT_TRUE(bold(resolution));
    EXPECT_FALSE(bold(rate));
    EXPECT_EQ(windows.configCaption(), "30.0 fps (11)");
}

TEST_F(TimingTableDlgTest, ConfigSaveOnAResolutionSharesItsWindow) {
    newDocument(1, 2, 0);
    dialog.userTreeEvent(t::Tree, EventKind::DoubleClick,
                         item("Timing Table/High Speed/YUY2/Video/352 x 288"));
    ASSERT_EQ(windows.opened.size(), 1u);
    const std::size_t config = windows.opened[0].config;
    document.config(config).outputWidth = 356;
    document.config(config).initialTable = 1;
    // Saving a resolution's config copies outputWidth and initialTable to all five of its rate
    // configs; the next resolution's first config keeps width 320, and the tree label follows the
    // new width.
    dialog.configSaved(config);
    for (std::size_t k = config; k < config + 5; ++k) {
        EXPECT_EQ(document.config(k).outputWidth, 356) << k;
        EXPECT_EQ(document.config(k).initialTable, 1) << k;
    }
    EXPECT_EQ(document.config(config + 5).outputWidth, 320);
    item("Timing Table/High Speed/YUY2/Video/356 x 288");
    expectSound();
}

TEST_F(TimingTableDlgTest, LoadFileCancelledAndSaveAllCancelled) {
    host.queueAnswer({AnswerKind::Cancel});
    dialog.userClick(t::LoadFile);
    // Cancelling the file chooser reports a failure.
    EXPECT_EQ(messages(), std::vector<std::string>{"Load File Failed !!"});
    newDocument(1, 2, 0);
    host.queueAnswer({AnswerKind::Cancel});
    dialog.userClick(t::SaveAll);
    EXPECT_EQ(messages(), std::vector<std::string>{"Save to File failed!!"});
    // The test expects a cancelled Save All to hide the dialog and leave only the two speed
    // branches in an empty document.
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(document.configCount, 0u);
    EXPECT_EQ(test::TreeText(dialog, t::Tree), "Timing Table\n  High Speed\n  Full Speed\n");
}

// A "471R" camera keeps two timing tables in one file: Load File lists them and Select Table
// compiles the one shown back into the file's set before it shows the other.
TEST(TimingTableDlgCompositeTest, SelectTableShowsTheOtherTimingTable) {
    test::TempFolder folder;
    const auto path = folder.path() / "composite.txt";
    {
        TimingTableDocument saved = test::BuildSampleDocument(TimingBackend::Fixed471);
        DocumentSubEditors editors(saved);
        test::RecordingSink none;
        ASSERT_TRUE(CompileTimingTable(saved, editors, none));
        // Edited after the compile and saved with current set to 1, so table 2 shows width 800
        // once it is selected.
        saved.config(1).outputWidth = 800;
        saved.composite.count = 2;
        saved.composite.current = 1;
        RomVersion rom;
        rom.bytes = {'4', '7', '1', 'R', '0', 0x01, 0x00, 0x01};
        ASSERT_TRUE(SaveAllTimingTables(path, rom, saved, editors, none));
    }
    CameraProfile profile;
    profile.romVersion = {'4', '7', '1', 'R', '0', 0x01, 0x00, 0x01};
    ScriptedHost host;
    SimulatedCamera camera{profile, BlankImages(profile)};
    TimingTableDocument document{TimingBackend::Fixed471};
    DocumentEditorWindows windows{document};
    CTimingTableDlg dialog{host, document, camera, windows};
    host.createWindow(dialog);
    dialog.show(true);

    host.queueAnswer({AnswerKind::File, path.string()});
    dialog.userClick(t::LoadFile);
    // Each table switch reports the same message as Load File.
    ASSERT_EQ(host.takeMessage()->text, "Load File OK !!");
    EXPECT_EQ(dialog.items(t::SelectTable), (std::vector<std::string>{"Table: 1", "Table: 2"}));
    EXPECT_EQ(dialog.selection(t::SelectTable), 0);
    const std::string first = test::TreeText(dialog, t::Tree);
    EXPECT_EQ(first, test::ExpectedTreeText(document));

    dialog.userSelect(t::SelectTable, 1);
    ASSERT_EQ(host.takeMessage()->text, "Load File OK !!");
    EXPECT_EQ(document.composite.current, 1u);
    EXPECT_EQ(document.config(1).outputWidth, 800);
    EXPECT_EQ(test::TreeText(dialog, t::Tree), test::ExpectedTreeText(document));
    EXPECT_NE(test::TreeText(dialog, t::Tree), first);
    dialog.userSelect(t::SelectTable, 0);
    ASSERT_EQ(host.takeMessage()->text, "Load File OK !!");
    // Switching back gives the first tree unchanged, so compiling the shown table back into the
    // set lost nothing.
    EXPECT_EQ(test::TreeText(dialog, t::Tree), first);
}

} // namespace
} // namespace tindrel
