/*
 * Tests the ASIC settings editor of the timing tables, opened on a simulated camera whose ROM
 * bytes pick the backend, over a sample document of that backend. A choice in a named list,
 * followed by Save, writes bits into value bytes of the document's ASIC start list; the next
 * showFromDocument reads those bytes back into the lists. The backend also decides which settings,
 * labels and list entries are shown. The four sequence texts are parsed on save: a refused text is
 * kept as typed with its former bytes. The close box, a foreign timing file and the compile's
 * checks before compiling each drive the same save path.
 */
#include "ui/timing/ASICDlg.h"

#include "SettingsWindows.h"
#include "device/sim/SimulatedCamera.h"
#include "dialog/DialogMessageSink.h"
#include "dialog/ScriptedHost.h"
#include "support/HostMessages.h"
#include "support/RecordingSink.h"
#include "timing/ConsistencyChecks.h"
#include "timing/SampleDocument.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingTextReader.h"
#include "ui/timing/SettingsEditorIds.h"
#include "ui/timing/XUDlg.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace tindrel {
namespace {

namespace a = asic_id;
using test::SetTable;
using test::TakeMessageTexts;

// The three ROM version byte sets the tests open. Only the first four characters differ in a way
// backendOf looks at, since it compares the whole array for equality.
constexpr RomVersionBytes kRom694{'6', '9', '4', 'R', '0', 0x01, 0x20, 0x05};
constexpr RomVersionBytes kRom583{'5', '8', '3', 'R', '0', 0x01, 0x30, 0x05};
constexpr RomVersionBytes kRom471{'4', '7', '1', 'R', '0', 0x00, 0x00, 0x00};

// Maps a ROM to its timing backend by exact match: kRom694 gives Fixed694, kRom583 gives Fixed583,
// and any other bytes fall through to Fixed471.
TimingBackend backendOf(const RomVersionBytes& rom) {
    if (rom == kRom694)
        return TimingBackend::Fixed694;
    return rom == kRom583 ? TimingBackend::Fixed583 : TimingBackend::Fixed471;
}

// A default camera profile with only the ROM version filled in, enough for the simulated camera
// and its blank images.
CameraProfile profileOf(const RomVersionBytes& rom) {
    CameraProfile profile;
    profile.romVersion = rom;
    return profile;
}

// The editor on a camera of one backend, over a sample document of that backend, created as the
// timing table editor creates it (hidden) and opened.
struct AsicEditor {
    // The window is created hidden first, as the timing table editor creates it, and only then
    // filled and shown by showFromDocument; the tests rely on that state, for example a close with
    // no edit asks nothing.
    explicit AsicEditor(const RomVersionBytes& rom)
        : camera(profileOf(rom), BlankImages(profileOf(rom))),
          document(test::BuildSampleDocument(backendOf(rom))) {
        host.createWindow(dialog);
        dialog.showFromDocument();
    }

    // Reads the value byte of one ASIC start entry; at() throws on an entry past the list, which
    // fails the test instead of reading stray memory.
    std::uint8_t value(std::size_t entry) const { return document.asicStart.at(entry).value; }

    ScriptedHost host;
    SimulatedCamera camera;
    TimingTableDocument document;
    // Declared last on purpose: members are built in declaration order, so host, camera and
    // document exist before the dialog's initializer takes references to them.
    CASICDlg dialog{host, document, camera};
};

// One list choice: the control, the index selected in it, and the start list entries with the
// value bytes that index must produce after a save.
struct ChoiceCase {
    const char* name;
    ControlId control;
    int index;
    // Start list entries and the value bytes the choice writes into them.
    std::vector<std::pair<std::size_t, std::uint8_t>> written;
};

// Chooses each case's entry, saves, checks the value bytes and reads them back on the next
// opening.
void ExpectChoices(const RomVersionBytes& rom, const std::vector<ChoiceCase>& cases) {
    // Each case builds a fresh editor and document, so the bytes checked come from this case's
    // choice alone and not from an earlier case's save.
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        AsicEditor editor(rom);
        editor.dialog.userSelect(c.control, c.index);
        // Selecting an entry must mark the editor dirty, or the Save below would have nothing to
        // write.
        EXPECT_TRUE(editor.dialog.hasUnsavedChanges());
        editor.dialog.userClick(a::Save);
        // A successful save shows no message, hides the window and clears the dirty flag.
        EXPECT_TRUE(TakeMessageTexts(editor.host).empty());
        EXPECT_FALSE(editor.dialog.visible());
        EXPECT_FALSE(editor.dialog.hasUnsavedChanges());
        for (const auto& [entry, value] : c.written)
            EXPECT_EQ(editor.value(entry), value) << "entry " << entry;
        // Reopening from the document proves the written bytes decode to the same index, not just
        // that bytes were written.
        editor.dialog.showFromDocument();
        EXPECT_EQ(editor.dialog.selection(c.control), c.index);
    }
}

// On Fixed694 one SEN_CLK_BASE choice sets bits in two entries: index 1 gives 0x08 and 0x00 in
// entries 20 and 21, index 2 gives 0x00 and 0x80, index 3 gives both 0x08 and 0x80. YUYV_FMT
// stores its index shifted up one bit, so index 6 writes 12 into entry 16.
TEST(ASICDlgTest, Fixed694NamedSettingsWriteTheirEntriesAndReadBack) {
    ExpectChoices(kRom694, {
                               {"SEN_CLK_BASE 53.3M", a::SenClockBase, 2, {{20, 0x00}, {21, 0x80}}},
                               {"SEN_CLK_BASE 32M", a::SenClockBase, 3, {{20, 0x08}, {21, 0x80}}},
                               {"SEN_CLK_BASE 96M", a::SenClockBase, 1, {{20, 0x08}, {21, 0x00}}},
                               {"YUYV_FMT 6-VUYY", a::YuyvFormat, 6, {{16, 12}}},
                               {"SEN_CLK_INV 1", a::SenClockInvert, 1, {{22, 0x20}}},
                               {"SEN_CLK 48M", a::SenClock, 3, {{23, 10}}},
                               {"SEN_CLK 120M", a::SenClock, 0, {{23, 4}}},
                               {"PCK_DLH_RIS 1", a::PckDlhRise, 1, {{30, 0x08}}},
                               {"VSYNC_RIS 1", a::VsyncRise, 1, {{31, 0x01}}},
                               {"HSYNC_RIS 1", a::HsyncRise, 1, {{32, 0x02}}},
                               {"VSYNC_HIGH 1", a::VsyncHigh, 1, {{33, 0x04}}},
                               {"SYNC_MODE 1", a::SyncMode, 1, {{34, 0x08}}},
                               {"POLL_SCL 1", a::PollScl, 1, {{35, 0x02}}},
                               {"HORI_MODE 1", a::HoriMode, 1, {{36, 0x08}}},
                           });
}

// Fixed583 keeps its settings in other entries and with other bits: SEN_CLK is entry 32,
// SEN_CLK_BASE spans entries 29 and 30, and the YuyvFormat and HoriMode controls carry ISP_MODE
// and ISP_LH_SEL here.
TEST(ASICDlgTest, Fixed583NamedSettingsWriteTheirEntriesAndReadBack) {
    ExpectChoices(kRom583, {
                               {"SEN_CLK 30M", a::SenClock, 4, {{32, 0x10}}},
                               {"SEN_CLK 96M", a::SenClock, 1, {{32, 5}}},
                               {"SEN_CLK_BASE 120M", a::SenClockBase, 0, {{29, 0x00}, {30, 0x80}}},
                               {"SEN_CLK_BASE 96M", a::SenClockBase, 1, {{29, 0x00}, {30, 0xA0}}},
                               {"SEN_CLK_BASE 53.3M", a::SenClockBase, 2, {{29, 0x80}, {30, 0x20}}},
                               {"SEN_CLK_BASE 32M", a::SenClockBase, 3, {{29, 0x80}, {30, 0xE0}}},
                               {"ISP_MODE 1", a::YuyvFormat, 1, {{26, 0x02}}},
                               {"ISP_LH_SEL 1", a::HoriMode, 1, {{27, 0x04}}},
                               {"POLL_SCL 1", a::PollScl, 1, {{18, 0x02}}},
                               {"SEN_CLK_INV 1", a::SenClockInvert, 1, {{31, 0x10}}},
                               {"PCK_DLH_RIS 1", a::PckDlhRise, 1, {{37, 0x08}}},
                               {"VSYNC_RIS 1", a::VsyncRise, 1, {{38, 0x01}}},
                               {"HSYNC_RIS 1", a::HsyncRise, 1, {{39, 0x02}}},
                               {"VSYNC_HIGH 1", a::VsyncHigh, 1, {{40, 0x04}}},
                               {"SYNC_MODE 1", a::SyncMode, 1, {{41, 0x08}}},
                               {"PCK_SYNC_EN 1", a::PckSyncEnable, 1, {{42, 0x20}}},
                               {"ISP_HSTART_OFFSET 1", a::IspHStartOffset, 1, {{43, 0x01}}},
                           });
}

// Each backend shows its own settings under its own names; backends without named settings show
// none.
TEST(ASICDlgTest, TheBackendDecidesTheSettingsShown) {
    // Each backend gets its own editor, because the backend is fixed by the camera's ROM when the
    // editor is built.
    AsicEditor fixed694(kRom694);
    CASICDlg& d694 = fixed694.dialog;
    EXPECT_EQ(d694.backend(), TimingBackend::Fixed694);
    EXPECT_EQ(d694.text(a::YuyvFormatLabel), "YUYV_FMT");
    EXPECT_EQ(d694.text(a::HoriModeLabel), "HORI_MODE");
    EXPECT_EQ(d694.items(a::YuyvFormat).size(), 7u);
    EXPECT_EQ(d694.items(a::YuyvFormat)[6], "6-VUYY");
    EXPECT_EQ(d694.items(a::SenClock), (std::vector<std::string>{"120M", "96M", "60M", "48M"}));
    EXPECT_EQ(d694.items(a::SenClockBase),
              (std::vector<std::string>{"120M", "96M", "53.3M", "32M"}));
    // The PCK_SYNC_EN and ISP_HSTART_OFFSET settings and their labels exist only on Fixed583, so
    // Fixed694 hides all four controls.
    for (ControlId hidden :
         {a::PckSyncEnable, a::IspHStartOffset, a::PckSyncEnableLabel, a::IspHStartOffsetLabel})
        EXPECT_FALSE(d694.isShown(hidden)) << hidden;
    EXPECT_TRUE(d694.isShown(a::SlaveId));

    AsicEditor fixed583(kRom583);
    CASICDlg& d583 = fixed583.dialog;
    EXPECT_EQ(d583.text(a::YuyvFormatLabel), "ISP_MODE");
    EXPECT_EQ(d583.text(a::HoriModeLabel), "ISP_LH_SEL");
    EXPECT_EQ(d583.items(a::YuyvFormat), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(d583.items(a::SenClock).back(), "30M");
    for (ControlId shown :
         {a::PckSyncEnable, a::IspHStartOffset, a::PckSyncEnableLabel, a::IspHStartOffsetLabel})
        EXPECT_TRUE(d583.isShown(shown)) << shown;

    AsicEditor fixed471(kRom471);
    CASICDlg& d471 = fixed471.dialog;
    // Fixed471 has no named settings: its lists are empty and the value controls are hidden.
    EXPECT_TRUE(d471.items(a::YuyvFormat).empty());
    for (ControlId none : {a::SlaveId, a::SenRate, a::YuyvFormat, a::SenClock, a::HoriMode})
        EXPECT_FALSE(d471.isShown(none)) << none;
    // The texts stay editable on every backend.
    EXPECT_TRUE(d471.isShown(a::CommonHead));
}

// SEN_RATE 3, 5 and 7 are warned about and stored all the same; SLAVE_ID is typed in hex.
TEST(ASICDlgTest, SenRateWarnsAndStores) {
    // Three forbidden rates and two allowed ones, one of them two hex digits long, so both the
    // warning and the zero padding on display are covered.
    for (const char* rate : {"5", "3", "7", "4", "1a"}) {
        SCOPED_TRACE(rate);
        AsicEditor editor(kRom694);
        editor.dialog.userType(a::SenRate, rate);
        editor.dialog.userType(a::SlaveId, "7f");
        editor.dialog.userClick(a::Save);
        const std::string typed(rate);
        // Only 3, 5 and 7 draw the warning; the save goes through in every case.
        const bool forbidden = typed == "3" || typed == "5" || typed == "7";
        EXPECT_EQ(TakeMessageTexts(editor.host),
                  forbidden ? std::vector<std::string>{"SEN_RATE Can Not Be 3, 5 or 7 !!"}
                            : std::vector<std::string>{});
        // The rate is typed in hex, so "1a" must be stored as 0x1A in entry 19 and "5" as 5.
        EXPECT_EQ(editor.value(19), std::stoul(typed, nullptr, 16));
        EXPECT_EQ(editor.value(8), 0x7F);
        editor.dialog.showFromDocument();
        // On reopening the rate shows as two hex digits: a one-digit entry such as "5" comes back
        // as "05", while "1a" comes back unchanged.
        EXPECT_EQ(editor.dialog.text(a::SenRate),
                  std::string(typed.size() == 1 ? "0" : "") + typed);
    }
}

// A value byte whose bits the list cannot show (from a file) reads as the first entry, and a
// save writes that entry rather than a value of its own.
TEST(ASICDlgTest, ValueBytesOutsideTheListReadAsTheFirstEntry) {
    // The three value bytes are written straight into the document, as a file would load them,
    // bypassing the lists.
    AsicEditor editor(kRom694);
    editor.document.asicStart[22].value = 0xE0; // SEN_CLK_INV: B >> 5 = 7
    editor.document.asicStart[16].value = 0x0E; // YUYV_FMT: 7, past the seven formats
    editor.document.asicStart[23].value = 0x10; // SEN_CLK: 30M is Fixed583's only
    editor.dialog.showFromDocument();
    EXPECT_EQ(editor.dialog.selection(a::SenClockInvert), 0);
    EXPECT_EQ(editor.dialog.selection(a::YuyvFormat), 0);
    EXPECT_EQ(editor.dialog.selection(a::SenClock), 0);
    // The save writes each list's first entry, so entry 23 gets 4, the byte that SEN_CLK 120M
    // (index 0) writes on Fixed694.
    editor.dialog.userClick(a::Save);
    EXPECT_EQ(editor.value(22), 0x00);
    EXPECT_EQ(editor.value(16), 0x00);
    EXPECT_EQ(editor.value(23), 4);
}

// A refused text is reported and stored as typed while its bytes stay; the others are taken.
TEST(ASICDlgTest, SequenceTextsAreValidatedAndStored) {
    AsicEditor editor(kRom694);
    // A copy of the Common Head bytes before any edit, to show that a refused text leaves them as
    // they were.
    const auto headBefore =
        std::vector<std::uint8_t>(editor.document.table(TableKind::CommonHead).bytes.begin(),
                                  editor.document.table(TableKind::CommonHead).bytes.end());
    // A comment after the bytes and a CRLF line break are accepted, and the eight bytes parsed
    // from this text are stored.
    editor.dialog.userType(a::SensorPowerControl, "0x10, 0x20, 0xff, 0x01, // on\r\n"
                                                  "0xff, 0xff, 0xff, 0xff,");
    // Three bytes are not an accepted Common Head, so this text is refused on save.
    editor.dialog.userType(a::CommonHead, "0x10, 0x20, 0x30,");
    editor.dialog.userClick(a::Save);
    EXPECT_EQ(TakeMessageTexts(editor.host),
              std::vector<std::string>{"Common Head Format Error !!"});
    const auto spc = editor.document.table(TableKind::SensorPowerControl);
    EXPECT_EQ(std::vector<std::uint8_t>(spc.bytes.begin(), spc.bytes.begin() + 8),
              (std::vector<std::uint8_t>{0x10, 0x20, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(spc.text, "0x10, 0x20, 0xff, 0x01, // on\r\n0xff, 0xff, 0xff, 0xff,");
    const auto head = editor.document.table(TableKind::CommonHead);
    EXPECT_EQ(head.text, "0x10, 0x20, 0x30,");
    EXPECT_TRUE(std::equal(head.bytes.begin(), head.bytes.end(), headBefore.begin()));
    // The compile does not go on with the refused text.
    EXPECT_FALSE(editor.dialog.ownCheck());
    EXPECT_EQ(TakeMessageTexts(editor.host),
              std::vector<std::string>{"Common Head Format Error !!"});
    editor.dialog.showFromDocument();
    // Two rows of 0xff alone are refused as well, while the eight-byte head below is accepted and
    // clears the error for ownCheck.
    editor.dialog.userType(a::CommonHead, "0xff, 0xff, 0xff, 0xff,\r\n0xff, 0xff, 0xff, 0xff,");
    editor.dialog.userClick(a::Save);
    EXPECT_EQ(TakeMessageTexts(editor.host),
              std::vector<std::string>{"Common Head Format Error !!"});
    editor.dialog.showFromDocument();
    editor.dialog.userType(a::CommonHead, "0x11, 0x00, 0x01, 0x01, 0xff, 0xff, 0xff, 0xff,");
    editor.dialog.userClick(a::Save);
    EXPECT_TRUE(TakeMessageTexts(editor.host).empty());
    EXPECT_TRUE(editor.dialog.ownCheck());

    // Emptied texts are empty tables: no refusal, and no bytes of the former table stay. So is a
    // text of the terminator alone, as a saved file gives an empty table back.
    for (const std::string empty : {"", "0xff, 0xff, 0xff, 0xff, // none"}) {
        SCOPED_TRACE(empty);
        // Before each round the head is reset to an accepted table, so emptying it must drop bytes
        // that were really there.
        SetTable(editor.document, TableKind::CommonHead, 0,
                 "0x11, 0x00, 0x01, 0x01, 0xff, 0xff, 0xff, 0xff,");
        editor.dialog.showFromDocument();
        for (ControlId text :
             {a::SensorPowerControl, a::PowerDownSequence, a::CommonHead, a::CommonTail})
            editor.dialog.userType(text, empty);
        editor.dialog.userClick(a::Save);
        EXPECT_TRUE(TakeMessageTexts(editor.host).empty());
        EXPECT_TRUE(editor.dialog.ownCheck());
        const auto emptied = editor.document.table(TableKind::CommonHead);
        EXPECT_EQ(emptied.text, empty);
        // An emptied text leaves the first eight table bytes at zero, none from the former table.
        EXPECT_TRUE(std::all_of(emptied.bytes.begin(), emptied.bytes.begin() + 8,
                                [](std::uint8_t b) { return b == 0; }));
    }
}

// A timing table written for Fixed583 read into a Fixed694 document: the reader announces the
// clearing, and the next opening shows every named setting at its first entry and no texts.
TEST(ASICDlgTest, AForeignFileClearsTheSettingsAtTheNextOpening) {
    AsicEditor editor(kRom694);
    TimingTableDocument foreign = test::BuildSampleDocument(TimingBackend::Fixed583);
    // The foreign document is made ready to compile before it is written out as text, which the
    // reader then loads into the Fixed694 document.
    PrepareCompile(foreign);
    test::RecordingSink sink;
    ASSERT_TRUE(ReadTimingTableText(WriteTimingTableText(foreign), DecodeMode::Editor,
                                    editor.document, sink));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"The File Is Not For This Backend !! The "
                                                      "ASIC Settings Will Be Cleared !!"});
    // The foreign file's value bytes are in the list: entry 19 holds its 0x40.
    EXPECT_EQ(editor.value(19), 0x40);
    EXPECT_FALSE(editor.document.table(TableKind::CommonHead).text.empty());

    editor.dialog.showFromDocument();
    // Opening performs the requested clearing and resets the request, so a later opening does not
    // clear again.
    EXPECT_FALSE(editor.document.asicResetRequested);
    EXPECT_EQ(editor.dialog.text(a::SenRate), "00");
    EXPECT_EQ(editor.dialog.text(a::SlaveId), "00");
    // The loop walks the ids from YuyvFormat to HoriMode in order, which holds only while every
    // list's id lies in that range.
    for (ControlId list = a::YuyvFormat; list <= a::HoriMode; ++list)
        EXPECT_EQ(editor.dialog.selection(list), 0) << list;
    for (ControlId text :
         {a::SensorPowerControl, a::PowerDownSequence, a::CommonHead, a::CommonTail})
        EXPECT_EQ(editor.dialog.text(text), "") << text;
    for (TableKind kind : {TableKind::SensorPowerControl, TableKind::PowerDownSequence,
                           TableKind::CommonHead, TableKind::CommonTail}) {
        const auto table = editor.document.table(kind);
        EXPECT_TRUE(table.text.empty());
        EXPECT_TRUE(std::all_of(table.bytes.begin(), table.bytes.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(editor.value(19), 0x00);
    // Entries that are no named setting keep what the file had.
    EXPECT_EQ(editor.value(17), 0x01);
}

// The close box asks the save question: Cancel keeps the window, No drops the changes, Yes saves.
TEST(ASICDlgTest, TheCloseBoxAsksTheSaveQuestion) {
    // With nothing changed, the close box hides the window without asking anything.
    AsicEditor editor(kRom694);
    editor.dialog.userClose();
    EXPECT_FALSE(editor.dialog.visible());
    EXPECT_TRUE(TakeMessageTexts(editor.host).empty());

    const std::string question = "Save Changes to ASIC Settings & Common Head/Tail ?";
    for (AnswerKind answer : {AnswerKind::Cancel, AnswerKind::No, AnswerKind::Yes}) {
        editor.dialog.showFromDocument();
        // Index 2 of SEN_CLK is 60M; only the Yes answer stores it, as 8 in entry 23, while Cancel
        // and No leave the 0 the document had.
        editor.dialog.userSelect(a::SenClock, 2);
        // The scripted host answers the next question with this queued answer.
        editor.host.queueAnswer({answer});
        editor.dialog.userClose();
        const auto messages = test::TakeMessages(editor.host);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, question);
        EXPECT_EQ(messages[0].buttons, Buttons::YesNoCancel);
        // Only Cancel keeps the window open; the next round reopens it from the document, which
        // drops the unsaved choice.
        EXPECT_EQ(editor.dialog.visible(), answer == AnswerKind::Cancel);
        EXPECT_EQ(editor.value(23), answer == AnswerKind::Yes ? 8 : 0);
    }
}

// Through the compile's checks: unchanged editors pass; the question saves the changed editor,
// and its own check then stops the compile on the refused text.
TEST(ASICDlgTest, TheCompileChecksAskAndThenRefuseARefusedText) {
    AsicEditor editor(kRom694);
    // The compile's checks look at every settings window, so the XU editor is created beside the
    // ASIC editor.
    CXUDlg xu(editor.host, editor.document);
    editor.host.createWindow(xu);
    test::SettingsWindows windows(editor.document, editor.dialog, xu);
    DialogMessageSink sink(editor.host, nullptr);
    EXPECT_TRUE(CheckBeforeCompile(editor.document, windows, sink));
    EXPECT_TRUE(TakeMessageTexts(editor.host).empty());

    // An unsaved, refused Common Tail: the check asks the save question, the queued Yes saves it,
    // and the save reports the format error. The own check then reports it a second time and stops
    // the compile.
    editor.dialog.userType(a::CommonTail, "0x10, 0x20,");
    editor.host.queueAnswer({AnswerKind::Yes});
    EXPECT_FALSE(CheckBeforeCompile(editor.document, windows, sink));
    EXPECT_EQ(
        TakeMessageTexts(editor.host),
        (std::vector<std::string>{"Save Changes to ASIC Settings & Common Head/Tail ?",
                                  "Common Tail Format Error !!", "Common Tail Format Error !!"}));
    // The save done by the Yes answer clears the dirty flag even though the text was refused.
    EXPECT_FALSE(editor.dialog.hasUnsavedChanges());
}

} // namespace
} // namespace tindrel
