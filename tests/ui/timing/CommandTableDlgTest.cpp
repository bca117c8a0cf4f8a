/*
 * Tests of the table editors (initial, IQ and frame rate), driven through WindowSetFixture. Each
 * test builds a fixture for one backend and opens a config with openFrameRate. It then presses the
 * config editor's edit button to show a table editor and replays user selections, typing and
 * clicks. Afterwards it checks the document, the editor's controls, the config editor's lists and
 * the host's messages. Any answer to a question is queued on f.host before the action that asks
 * it, and each check of f.messages() expects only the messages raised since the previous check.
 */
#include "WindowSetFixture.h"
#include "timing/ConsistencyChecks.h"

#include <gtest/gtest.h>
#include <string>

namespace tindrel {
namespace {

namespace c = config_id;
namespace t = table_id;
using test::WindowSetFixture;

// Text of a two-row table whose second row is all 0xff, the terminator row; the delete test
// expects it parsed into the bytes 0x00, 0x33, 0xFF, 0x03 followed by four 0xFF.
constexpr const char* kThird = "0x00, 0x33, 0xff, 0x03,\r\n0xff, 0xff, 0xff, 0xff,";
// The IQ text differs from kThird in its first byte, so a check can tell whether the IQ or the
// initial table moved; it is on one line to show that the parse does not need the line break.
constexpr const char* kThirdIq = "0x11, 0x33, 0xff, 0x03, 0xff, 0xff, 0xff, 0xff,";

// Copies the first count bytes of a table so that they can be compared with a vector literal;
// count must not exceed the size of the table's byte buffer.
std::vector<std::uint8_t> Bytes(const TimingTableDocument& document, TableKind kind,
                                std::size_t index, std::size_t count) {
    // auto drops any reference, so this is a local copy of the bytes and the returned vector is
    // built from it.
    const auto bytes = document.table(kind, index).bytes;
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Three initial tables: config 1 names table 3, config 2 table 2, config 3 none.
void ThreeInitialTables(TimingTableDocument& document) {
    // table() indexes from 0 while configs store table numbers from 1, so index 2 is the table
    // that config 1 names as 3; tables 1 and 2 keep the fixture's content.
    test::SetTable(document, TableKind::Initial, 2, kThird);
    // Only Fixed583 has IQ tables, so only there does the IQ side get a third table and count, to
    // be renumbered alongside the initial one.
    if (document.backend == TimingBackend::Fixed583) {
        test::SetTable(document, TableKind::Iq, 2, kThirdIq);
        document.iqTableCount = 3;
    }
    // The count is raised after the text is set, so table 3 exists only once its content is in
    // place.
    document.initialTableCount = 3;
    document.config(1).initialTable = 3;
    document.config(2).initialTable = 2;
    document.config(3).initialTable = kNoTable;
    // Each config's IQ number mirrors its initial number, so the delete test can expect the same
    // renumbering on both kinds.
    for (std::size_t n : {1, 2, 3})
        document.config(n).iqTable = document.config(n).initialTable;
}

// Runs the same delete scenario once per backend; the instantiation below lists Fixed694 (no IQ)
// and Fixed583 (with IQ).
class DeleteTableTest : public ::testing::TestWithParam<TimingBackend> {};

// Deleting table 2 of 3 moves table 3 to 2 and renumbers the configs; the config editor's list
// loses its last number.
TEST_P(DeleteTableTest, DeletingTableTwoOfThreeRenumbersTheConfigs) {
    WindowSetFixture f(GetParam());
    ThreeInitialTables(f.document);
    const bool iq = GetParam() == TimingBackend::Fixed583;
    // Config 4 is shown; its initial table is 2 (the check below expects 0 once table 2 goes), so
    // it names the table about to be deleted.
    f.openFrameRate(4);
    EXPECT_EQ(f.config.items(c::InitialTable), (std::vector<std::string>{"1", "2", "3"}));
    f.config.userClick(c::EditInitialTable);
    EXPECT_TRUE(f.initial.visible());
    // On opening, nothing is selected and the text pane stays hidden until a table is chosen.
    EXPECT_EQ(f.initial.selection(t::InitialList), -1);
    EXPECT_FALSE(f.initial.isShown(t::InitialText));
    // Delete with no selection only shows a message; the document is untouched, as the checks
    // after the later Delete show.
    f.initial.userClick(t::Delete);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Please Select Initial Table No. First !!"});

    // Index 1 is table 2, the middle one of three.
    f.initial.userSelect(t::InitialList, 1);
    EXPECT_TRUE(f.initial.isShown(t::InitialText));
    EXPECT_EQ(f.initial.has(t::IqText) && f.initial.isShown(t::IqText), iq);
    f.initial.userClick(t::Delete);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.initial.items(t::InitialList), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(f.document.initialTableCount, 2u);
    // Table 3's text and bytes move down to index 1, and index 2 is cleared to an empty text and
    // zero bytes.
    EXPECT_EQ(f.document.table(TableKind::Initial, 1).text, kThird);
    EXPECT_EQ(Bytes(f.document, TableKind::Initial, 1, 8),
              (std::vector<std::uint8_t>{0x00, 0x33, 0xFF, 0x03, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(f.document.table(TableKind::Initial, 2).text, "");
    EXPECT_EQ(Bytes(f.document, TableKind::Initial, 2, 8), std::vector<std::uint8_t>(8, 0));
    // Config 1 named 3 and now names 2; configs 2 and 4 named the deleted table and now hold 0;
    // kNoTable is not a table number and is left as it was.
    EXPECT_EQ(f.document.config(1).initialTable, 2);
    EXPECT_EQ(f.document.config(2).initialTable, 0);
    EXPECT_EQ(f.document.config(3).initialTable, kNoTable);
    EXPECT_EQ(f.document.config(4).initialTable, 0);
    // The config shown named the deleted table: its list follows the document.
    EXPECT_EQ(f.config.items(c::InitialTable), (std::vector<std::string>{"1", "2"}));
    // The shown config now holds 0, which is no item of the list, so nothing is selected and the
    // text box shows the raw 0.
    EXPECT_EQ(f.config.selection(c::InitialTable), -1);
    EXPECT_EQ(f.config.text(c::InitialTableText), "0");
    if (iq) {
        EXPECT_EQ(f.document.table(TableKind::Iq, 1).text, kThirdIq);
        EXPECT_EQ(f.document.table(TableKind::Iq, 2).text, "");
        EXPECT_EQ(f.document.iqTableCount, 2u);
        EXPECT_EQ(f.document.config(1).iqTable, 2);
        EXPECT_EQ(f.document.config(2).iqTable, 0);
    }
    // After a delete the editor shows no table: the text pane is hidden and the current number is
    // 0.
    EXPECT_FALSE(f.initial.isShown(t::InitialText));
    EXPECT_EQ(f.initial.currentNumber(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, DeleteTableTest,
                         ::testing::Values(TimingBackend::Fixed694, TimingBackend::Fixed583));

// Deleting the only frame rate table empties the list and leaves its configs at 0.
TEST(CommandTableDlgTest, DeletingTheOnlyFrameRateTable) {
    // Config 6 is set to kNoTable so the test can show that only configs naming a table are reset
    // to 0.
    WindowSetFixture f(TimingBackend::Fixed694);
    f.document.config(6).frameRateTable = kNoTable;
    f.openFrameRate(1);
    f.config.userClick(c::EditFrameRateTable);
    f.frameRate.userSelect(t::FrameRateList, 0);
    f.frameRate.userClick(t::Delete);
    EXPECT_TRUE(f.frameRate.items(t::FrameRateList).empty());
    EXPECT_EQ(f.document.frameRateTableCount, 0u);
    EXPECT_EQ(f.document.table(TableKind::FrameRate, 0).text, "");
    // The deleted table's buffer is zeroed as well as its text, so its first byte reads 0.
    EXPECT_EQ(f.document.table(TableKind::FrameRate, 0).bytes[0], 0);
    for (std::size_t n = 1; n <= 5; ++n)
        EXPECT_EQ(f.document.config(n).frameRateTable, 0) << n;
    EXPECT_EQ(f.document.config(6).frameRateTable, kNoTable);
    EXPECT_TRUE(f.config.items(c::FrameRateTable).empty());
}

// Add, then Save: the new table reaches the document and the config editor's list.
TEST(CommandTableDlgTest, AddAndSaveANewTableOnBackendTwoWithItsIqTable) {
    // Fixed583 is used so the added table gets an IQ pane and both texts are saved together.
    WindowSetFixture f(TimingBackend::Fixed583);
    f.openFrameRate(1);
    f.config.userClick(c::EditInitialTable);
    f.initial.userClick(t::Add);
    // Add appends and selects number 3 in the list before anything is stored: the document count
    // stays 2 until Save, and Add is disabled so only one new number can be pending.
    EXPECT_EQ(f.initial.items(t::InitialList), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(f.initial.selection(t::InitialList), 2);
    EXPECT_FALSE(f.initial.isEnabled(t::Add));
    EXPECT_TRUE(f.initial.isShown(t::IqText));
    EXPECT_EQ(f.document.initialTableCount, 2u);
    f.initial.userType(t::InitialText, kThird);
    f.initial.userType(t::IqText, kThirdIq);
    // Save parses both texts and raises both counts together; the IQ bytes are checked against
    // kThirdIq's first four values.
    f.initial.userClick(t::InitialSave);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.document.initialTableCount, 3u);
    EXPECT_EQ(f.document.iqTableCount, 3u);
    EXPECT_EQ(f.document.table(TableKind::Initial, 2).text, kThird);
    EXPECT_EQ(f.document.table(TableKind::Iq, 2).text, kThirdIq);
    EXPECT_EQ(Bytes(f.document, TableKind::Iq, 2, 4),
              (std::vector<std::uint8_t>{0x11, 0x33, 0xFF, 0x03}));
    // After Save, Add is enabled again, the text pane is hidden and the config editor's list gains
    // the new number.
    EXPECT_TRUE(f.initial.isEnabled(t::Add));
    EXPECT_FALSE(f.initial.isShown(t::InitialText));
    EXPECT_EQ(f.config.items(c::InitialTable), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(f.windows.hasUnsavedChanges(SubEditorKind::InitialTable));
}

// Backends without IQ tables have no IQ pane, and their window is as much narrower.
TEST(CommandTableDlgTest, OnlyBackendTwoHasTheIqPane) {
    WindowSetFixture narrow(TimingBackend::Fixed694);
    WindowSetFixture wide(TimingBackend::Fixed583);
    EXPECT_FALSE(narrow.initial.has(t::IqText));
    EXPECT_TRUE(wide.initial.has(t::IqText));
    // The window without the IQ pane is expected to be narrower than the one with it.
    EXPECT_LT(narrow.initial.layout().rect.width, wide.initial.layout().rect.width);
}

// Hiding the window right after Add gives the new table up, whichever way it is hidden.
TEST(CommandTableDlgTest, HidingRightAfterAddDropsTheNewNumber) {
    // The typed text never reaches the document, because hiding the window drops the pending
    // number.
    WindowSetFixture f(TimingBackend::Fixed694);
    f.openFrameRate(1);
    f.config.userClick(c::EditFrameRateTable);
    f.frameRate.userClick(t::Add);
    f.frameRate.userType(t::FrameRateText, "0x00, 0x01, 0x02, 0x03, 0xff, 0xff, 0xff, 0xff,");
    EXPECT_EQ(f.frameRate.items(t::FrameRateList), (std::vector<std::string>{"1", "2"}));
    // Hiding through the window set asks nothing: the pending number 2 leaves the list, Add is
    // enabled again, and the document count and table 2 stay as they were.
    f.windows.hide(SubEditorKind::FrameRateTable);
    EXPECT_FALSE(f.frameRate.visible());
    EXPECT_EQ(f.frameRate.items(t::FrameRateList), std::vector<std::string>{"1"});
    EXPECT_TRUE(f.frameRate.isEnabled(t::Add));
    EXPECT_EQ(f.document.frameRateTableCount, 1u);
    EXPECT_EQ(f.document.table(TableKind::FrameRate, 1).text, "");
    // Nothing of it is left to save.
    EXPECT_FALSE(f.windows.hasUnsavedChanges(SubEditorKind::FrameRateTable));

    // Close asks first; No hides, and the new number goes with it.
    f.config.userClick(c::EditFrameRateTable);
    // A second Add again gets number 2, so the question below names table 2.
    f.frameRate.userClick(t::Add);
    // No is queued before Close; the pending table is dropped just as when the window is hidden.
    f.host.queueAnswer({AnswerKind::No});
    f.frameRate.userClick(t::Close);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Save Changes to Frame Rate Table 2 ?"});
    EXPECT_FALSE(f.frameRate.visible());
    EXPECT_EQ(f.frameRate.items(t::FrameRateList), std::vector<std::string>{"1"});
}

// One capacity row: the table kind, how many 4-byte command rows come before the terminator row,
// and the message that Save must raise.
struct CapacityCase {
    TableKind kind;
    std::size_t commands;
    const char* message;
};

// A text over the table's capacity is kept as text; the bytes stay the old ones.
TEST(CommandTableDlgTest, ATableOverItsCapacityKeepsItsOldBytes) {
    // With 256 frame rate rows plus the terminator, the text is 257 × 4 = 1028 bytes, four more
    // than the 1024 that the exact-capacity test fits; the initial row uses 2048 rows plus the
    // terminator.
    for (const CapacityCase row :
         {CapacityCase{TableKind::FrameRate, 256,
                       "Frame Rate Table Length Is Greater Than Buffer !!"},
          CapacityCase{TableKind::Initial, 2048,
                       "Initial Table Length Is Greater Than Buffer !!"}}) {
        WindowSetFixture f(TimingBackend::Fixed694);
        const bool initial = row.kind == TableKind::Initial;
        // The cast gives both arms of the conditional the base type, so one reference drives
        // either editor.
        CommandTableDlg& editor = initial ? static_cast<CommandTableDlg&>(f.initial) : f.frameRate;
        const ControlId list = initial ? t::InitialList : t::FrameRateList;
        const ControlId text = initial ? t::InitialText : t::FrameRateText;
        const ControlId save = initial ? t::InitialSave : t::FrameRateSave;
        f.openFrameRate(1);
        f.config.userClick(initial ? c::EditInitialTable : c::EditFrameRateTable);
        editor.userSelect(list, 0);
        // The first 64 bytes are kept to show that the rejected save leaves the old bytes in
        // place.
        const std::vector<std::uint8_t> before = Bytes(f.document, row.kind, 0, 64);
        std::string big;
        for (std::size_t k = 0; k < row.commands; ++k)
            big += "0x00, 0x01, 0x02, 0x03,\r\n";
        big += "0xff, 0xff, 0xff, 0xff,";
        editor.userType(text, big);
        editor.userClick(save);
        EXPECT_EQ(f.messages(), std::vector<std::string>{row.message});
        EXPECT_EQ(Bytes(f.document, row.kind, 0, 64), before);
        // The oversized text is still stored as the table's text, even though its bytes are
        // rejected.
        EXPECT_EQ(f.document.table(row.kind, 0).text, big);
        // The rejected save still counts as handled, so no unsaved change remains to ask about.
        EXPECT_FALSE(f.windows.hasUnsavedChanges(initial ? SubEditorKind::InitialTable
                                                         : SubEditorKind::FrameRateTable));
    }
}

// A table that fills its capacity exactly, the terminator last, is taken.
TEST(CommandTableDlgTest, ATableOfExactlyItsCapacityIsSaved) {
    WindowSetFixture f(TimingBackend::Fixed694);
    f.openFrameRate(1);
    f.config.userClick(c::EditFrameRateTable);
    f.frameRate.userSelect(t::FrameRateList, 0);
    std::string full;
    // 255 rows × 4 bytes = 1020 bytes at indices 0 to 1019, so the last row's 0x04 lands at 1019
    // and the terminator fills 1020 to 1023, exactly 1024 bytes.
    for (std::size_t k = 0; k < 255; ++k)
        full += "0x00, 0x01, 0x02, 0x04,\r\n";
    full += "0xff, 0xff, 0xff, 0xff,";
    f.frameRate.userType(t::FrameRateText, full);
    f.frameRate.userClick(t::FrameRateSave);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.document.table(TableKind::FrameRate, 0).bytes[1020], 0xFF);
    EXPECT_EQ(f.document.table(TableKind::FrameRate, 0).bytes[1019], 0x04);
}

// Cancel on the save question keeps the table in the editor and in the list.
TEST(CommandTableDlgTest, CancelOnTheSaveQuestionKeepsTheOldTable) {
    WindowSetFixture f(TimingBackend::Fixed694);
    f.openFrameRate(1);
    f.config.userClick(c::EditInitialTable);
    f.initial.userSelect(t::InitialList, 0);
    const std::string typed = "0x00, 0x44, 0xff, 0x01, 0xff, 0xff, 0xff, 0xff,";
    f.initial.userType(t::InitialText, typed);
    // Cancel is queued before the selection change, because changing the selection is what asks
    // about the typed text.
    f.host.queueAnswer({AnswerKind::Cancel});
    f.initial.userSelect(t::InitialList, 1);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Save Changes to Initial Table 1 ?"});
    // Cancel restores the selection to index 0 and keeps table 1 with its typed text and its
    // unsaved state.
    EXPECT_EQ(f.initial.selection(t::InitialList), 0);
    EXPECT_EQ(f.initial.currentNumber(), 1u);
    EXPECT_EQ(f.initial.text(t::InitialText), typed);
    EXPECT_TRUE(f.windows.hasUnsavedChanges(SubEditorKind::InitialTable));

    // Yes saves table 1 and shows table 2.
    f.host.queueAnswer({AnswerKind::Yes});
    f.initial.userSelect(t::InitialList, 1);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Save Changes to Initial Table 1 ?"});
    EXPECT_EQ(f.document.table(TableKind::Initial, 0).text, typed);
    EXPECT_EQ(f.initial.currentNumber(), 2u);
    EXPECT_EQ(f.initial.text(t::InitialText), f.document.table(TableKind::Initial, 1).text);
}

// Backend 2 asks about both tables; a config list change asks the table editors first.
TEST(CommandTableDlgTest, TheConfigEditorAsksTheTableEditorsBeforeItOpensAnother) {
    WindowSetFixture f(TimingBackend::Fixed583);
    f.openFrameRate(1);
    f.config.userClick(c::EditInitialTable);
    f.initial.userSelect(t::InitialList, 0);
    // Typing only in the IQ pane still counts as a change, and on this backend the question names
    // both tables.
    f.initial.userType(t::IqText, "0x10, 0xff, 0xff, 0xff, 0xff,");
    f.host.queueAnswer({AnswerKind::Cancel});
    // Choosing a frame rate table in the config editor first asks the open initial editor; Cancel
    // keeps the frame rate editor closed and the config's selection at index 0.
    f.config.userSelect(c::FrameRateTable, 0);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Save Changes to Initial & IQ Table 1 ?"});
    EXPECT_FALSE(f.frameRate.visible());
    EXPECT_EQ(f.config.selection(c::FrameRateTable), 0);
    f.host.queueAnswer({AnswerKind::No});
    // No drops the initial edit, hides that editor and opens the frame rate editor in view mode,
    // where Add and Save are hidden and only the text is shown.
    f.config.userSelect(c::FrameRateTable, 0);
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Save Changes to Initial & IQ Table 1 ?"});
    EXPECT_TRUE(f.frameRate.visible());
    EXPECT_TRUE(f.frameRate.viewMode());
    EXPECT_FALSE(f.initial.visible());
    EXPECT_FALSE(f.frameRate.isShown(t::Add));
    EXPECT_FALSE(f.frameRate.isShown(t::FrameRateSave));
    EXPECT_TRUE(f.frameRate.isShown(t::FrameRateText));
}

// The compile's removal of unused tables goes through the table editors.
TEST(CommandTableDlgTest, TheCompileDeletesUnusedTablesThroughTheEditor) {
    WindowSetFixture f(TimingBackend::Fixed694);
    ThreeInitialTables(f.document);
    // Config 3 is moved to table 1 and then every config is capped at 2, so no config names table
    // 3 and the compile check finds it unused.
    f.document.config(3).initialTable = 1;
    for (std::size_t n = 1; n <= 6; ++n)
        f.document.config(n).initialTable =
            std::min<std::uint8_t>(f.document.config(n).initialTable, 2);
    // The sink routes messages to the fixture's host, which answers the queued Ok.
    DialogMessageSink sink(f.host, nullptr);
    f.host.queueAnswer({AnswerKind::Ok});
    // The check passes after Ok deletes the unused table; the count drops to 2 and table 3's text
    // is cleared, as a delete in the editor would do.
    ASSERT_TRUE(CheckBeforeCompile(f.document, f.windows, sink));
    EXPECT_EQ(f.messages(), std::vector<std::string>{
                                "Some Initial Table Is Not Used !\r\nClick OK To Delete Them !"});
    EXPECT_EQ(f.document.initialTableCount, 2u);
    EXPECT_EQ(f.document.table(TableKind::Initial, 2).text, "");
    // The ASIC and XU editors each get exactly one ownCheck call during the compile check.
    EXPECT_EQ(f.asic.calls, std::vector<std::string>{"ownCheck"});
    EXPECT_EQ(f.xu.calls, std::vector<std::string>{"ownCheck"});
}

} // namespace
} // namespace tindrel
