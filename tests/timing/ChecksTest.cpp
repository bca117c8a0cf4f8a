/*
 * Tests the timing-table checks: ValidateCommandTable on a table's text, AskSaveChanges on one
 * sub-editor, CheckBeforeCompile on a whole document, and the panel checks. A RecordingSink
 * catches every message and question and answers from a script. FakeEditors stands in for the
 * sub-editors and records each call, so a test sees the exact messages, questions and editor calls
 * in order. The CheckBeforeCompile tests start from the Fixed694 sample document and break one
 * thing at a time.
 */
#include "SampleDocument.h"
#include "support/RecordingSink.h"
#include "timing/ConsistencyChecks.h"
#include "timing/PanelChecks.h"
#include "timing/TableValidation.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tindrel {
namespace {

using test::RecordingSink;

// Concatenates token the given number of times; zero gives an empty string.
std::string repeat(const std::string& token, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += token;
    return text;
}

// Four 0xff tokens, the terminator that every command table must end with.
const std::string kTerminator = "0xff, 0xff, 0xff, 0xff,";

// Each refused text gives exactly one message, either the kind's format error or its length error,
// and leaves the destination untouched.
TEST(ValidateCommandTable, RefusalsPerKind) {
    struct Kind {
        TableKind kind;
        const char* format;
        const char* length;
    };
    const Kind kinds[] = {
        {TableKind::SensorPowerControl, "Sensor Power Control Format Error !!",
         "Sensor Power Control Length Is Greater Than Buffer !!"},
        {TableKind::PowerDownSequence, "Power Down Sequence Format Error !!",
         "Power Down Sequence Length Is Greater Than Buffer !!"},
        {TableKind::CommonHead, "Common Head Format Error !!",
         "Common Head Length Is Greater Than Buffer !!"},
        {TableKind::CommonTail, "Common Tail Format Error !!",
         "Common Tail Length Is Greater Than Buffer !!"},
        {TableKind::Initial, "Initial Table Format Error !!",
         "Initial Table Length Is Greater Than Buffer !!"},
        {TableKind::Iq, "IQ Table Format Error !!", "IQ Table Length Is Greater Than Buffer !!"},
        {TableKind::FrameRate, "Frame Rate Table Format Error !!",
         "Frame Rate Table Length Is Greater Than Buffer !!"},
    };
    struct Text {
        std::string text;
        bool formatError; // else the length message
    };
    for (const Kind& k : kinds) {
        const std::size_t capacity = TableCapacity(k.kind);
        // The last text is capacity − 3 bytes of 0xaa plus the 4 terminator bytes, capacity + 1 in
        // all. It is the only refusal for length.
        const std::vector<Text> texts = {
            {kTerminator, true},                                         // only a terminator
            {"0x10, 0x00, 0x00, 0x01, " + kTerminator + " 0xaa,", true}, // bytes after it
            {"0x10, 0x00, 0x00, 0x01,", true},                           // no terminator
            {"0x10, 0x00, 0x00,", true},                                 // item cut short
            {"0x41, " + kTerminator, true},                              // 0x20..0x7F first byte
            {"", true},
            {"# 0x55\r\n" + kTerminator, true}, // "#" is no comment for the editors
            {repeat("0xaa, ", capacity - 3) + kTerminator, false},
        };
        for (const Text& t : texts) {
            RecordingSink sink;
            // 0x33 marks every byte, so any write on refusal would show.
            std::vector<std::uint8_t> destination(capacity, 0x33);
            EXPECT_FALSE(ValidateCommandTable(t.text, k.kind, capacity, destination, sink));
            EXPECT_EQ(sink.messages, std::vector<std::string>{t.formatError ? k.format : k.length})
                << t.text.substr(0, 40);
            EXPECT_EQ(destination, std::vector<std::uint8_t>(capacity, 0x33));
        }
    }
}

// Four-byte items fill the table exactly: capacity / 4 − 1 items plus the 4-byte terminator make
// capacity bytes, as the 0xFF at capacity − 1 confirms. The last item's 0x40 lands at capacity −
// 5. The two spare bytes show that nothing is written past capacity.
TEST(ValidateCommandTable, AcceptsAFullTableWithTheTerminatorLast) {
    for (TableKind kind : {TableKind::FrameRate, TableKind::Initial}) {
        const std::size_t capacity = TableCapacity(kind);
        RecordingSink sink;
        std::vector<std::uint8_t> destination(capacity + 2, 0x33);
        const std::string text = repeat("0x10, 0x20, 0x30, 0x40, ", capacity / 4 - 1) + kTerminator;
        EXPECT_TRUE(ValidateCommandTable(text, kind, capacity, destination, sink));
        EXPECT_TRUE(sink.messages.empty());
        EXPECT_EQ(destination[capacity - 5], 0x40);
        EXPECT_EQ(destination[capacity - 1], 0xFF);
        EXPECT_EQ(destination[capacity], 0x33);
    }
}

// Each text hides 0x55 in a comment the editors remove: a ";" or "//" line comment, a line comment
// opened by a two-byte sequence, or a block comment across lines. So only 0xaa and the terminator
// are stored.
TEST(ValidateCommandTable, CommentsTheEditorsRemove) {
    const std::vector<std::uint8_t> accepted{0xAA, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::string cases[] = {
        "0xaa, ; 0x55 is a comment\r\n" + kTerminator,
        "0xaa, // 0x55\r\n" + kTerminator,
        "0xaa, \xA3\xBB 0x55\r\n" + kTerminator,
        "0xaa, /* 0x55\r\n 0x56 */" + kTerminator,
    };
    for (const std::string& text : cases) {
        RecordingSink sink;
        std::vector<std::uint8_t> destination(16, 0x33);
        EXPECT_TRUE(ValidateCommandTable(text, TableKind::CommonHead, 8192, destination, sink))
            << text;
        EXPECT_TRUE(std::equal(accepted.begin(), accepted.end(), destination.begin())) << text;
        EXPECT_TRUE(sink.messages.empty());
    }
    // "0x0" runs into the next token: "0x00xff" gives 00 and drops one 0xff, so the table has no
    // terminator.
    RecordingSink sink;
    std::vector<std::uint8_t> destination(16, 0x33);
    EXPECT_FALSE(ValidateCommandTable("0xaabb, 0x01, 0x0" + kTerminator, TableKind::CommonHead,
                                      8192, destination, sink));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Common Head Format Error !!"});
}

// Both refusals go to one sink, so their messages are checked together in call order.
TEST(ValidateCommandTable, BrokenBlockComments) {
    RecordingSink sink;
    std::vector<std::uint8_t> destination(64);
    EXPECT_FALSE(ValidateCommandTable("/* open " + kTerminator, TableKind::Initial, 8192,
                                      destination, sink));
    EXPECT_FALSE(ValidateCommandTable(kTerminator + " close */", TableKind::Initial, 8192,
                                      destination, sink));
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{"Syntax Error:Miss */", "Syntax Error:Miss /*"}));
}

// Sub-editors of a test: unsaved marks, save results and own checks set per editor; every call
// recorded.
class FakeEditors : public TimingSubEditors {
public:
    // Kinds whose editor reports unsaved changes; clearUnsavedChanges removes a kind from here.
    std::set<SubEditorKind> unsaved;
    // Kinds whose save returns false.
    std::set<SubEditorKind> refuseSave;
    // Kinds whose ownCheck returns false.
    std::set<SubEditorKind> refuseCheck;
    // Returned as the Config editor's caption; the save question shows a non-empty caption in
    // place of the number.
    std::string caption;
    // Each call in order: "clear", "save" or "check" with the editor's name, or "delete" with the
    // table kind's integer value and the table number.
    std::vector<std::string> calls;
    // When set, deletions are also applied to this document through DocumentSubEditors so that
    // their effect shows. The fixture sets it in SetUp.
    TimingTableDocument* document = nullptr;

    bool hasUnsavedChanges(SubEditorKind e) const override { return unsaved.contains(e); }
    void clearUnsavedChanges(SubEditorKind e) override {
        calls.push_back("clear " + name(e));
        unsaved.erase(e);
    }
    bool save(SubEditorKind e) override {
        calls.push_back("save " + name(e));
        return !refuseSave.contains(e);
    }
    // A number per editor derived from the kind's value; the tests expect 6 for the initial table
    // editor and 7 for the frame rate editor.
    std::size_t currentNumber(SubEditorKind e) const override {
        return static_cast<std::size_t>(e) + 3;
    }
    std::string configCaption() const override { return caption; }
    void deleteTable(TableKind kind, std::size_t number) override {
        calls.push_back("delete " + std::to_string(static_cast<int>(kind)) + " " +
                        std::to_string(number));
        if (document != nullptr)
            DocumentSubEditors(*document).deleteTable(kind, number);
    }
    bool ownCheck(SubEditorKind e) override {
        calls.push_back("check " + name(e));
        return !refuseCheck.contains(e);
    }

    // Names used in recorded calls; at() throws for a kind not listed.
    static std::string name(SubEditorKind e) {
        static const std::map<SubEditorKind, std::string> names{
            {SubEditorKind::Config, "config"},
            {SubEditorKind::Asic, "asic"},
            {SubEditorKind::Xu, "xu"},
            {SubEditorKind::InitialTable, "initial"},
            {SubEditorKind::FrameRateTable, "framerate"}};
        return names.at(e);
    }
};

// The question names the editor and the number passed in. A non-empty caption replaces the Config
// number, and for the initial table Fixed583 adds the IQ table. Every question offers Yes, No and
// Cancel, and answering No lets the caller go on.
TEST(AskSaveChanges, QuestionsPerEditor) {
    struct Case {
        SubEditorKind editor;
        std::string caption;
        TimingBackend backend;
        std::string question;
    };
    const Case cases[] = {
        {SubEditorKind::Config, "", TimingBackend::None, "Save Changes to Config 7 ?"},
        {SubEditorKind::Config, "640 x 480", TimingBackend::None,
         "Save Changes to Config (640 x 480) ?"},
        {SubEditorKind::Asic, "", TimingBackend::None,
         "Save Changes to ASIC Settings & Common Head/Tail ?"},
        {SubEditorKind::Xu, "", TimingBackend::None, "Save Changes to XU Edit ?"},
        {SubEditorKind::InitialTable, "", TimingBackend::Fixed583,
         "Save Changes to Initial & IQ Table 7 ?"},
        {SubEditorKind::InitialTable, "", TimingBackend::Fixed694,
         "Save Changes to Initial Table 7 ?"},
        {SubEditorKind::FrameRateTable, "", TimingBackend::None,
         "Save Changes to Frame Rate Table 7 ?"},
    };
    for (const Case& c : cases) {
        FakeEditors editors;
        editors.unsaved = {c.editor};
        RecordingSink sink;
        sink.answers = {Answer::No};
        EXPECT_TRUE(AskSaveChanges(editors, c.editor, 7, c.caption, c.backend, sink));
        ASSERT_EQ(sink.questions.size(), 1u);
        EXPECT_EQ(sink.questions[0].first, c.question);
        EXPECT_EQ(sink.questions[0].second, Buttons::YesNoCancel);
    }
}

// Without unsaved changes nothing is asked and the caller goes on. Cancel stops with no call, No
// clears the mark, and Yes saves, then clears. A refused save stops and keeps the mark.
TEST(AskSaveChanges, AnswersDecideSaveAndMark) {
    struct Case {
        bool unsaved;
        Answer answer;
        bool saveRefused;
        bool goesOn;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {false, Answer::Yes, false, true, {}},
        {true, Answer::Cancel, false, false, {}},
        {true, Answer::No, false, true, {"clear xu"}},
        {true, Answer::Yes, false, true, {"save xu", "clear xu"}},
        {true, Answer::Yes, true, false, {"save xu"}},
    };
    for (const Case& c : cases) {
        FakeEditors editors;
        if (c.unsaved)
            editors.unsaved = {SubEditorKind::Xu};
        if (c.saveRefused)
            editors.refuseSave = {SubEditorKind::Xu};
        RecordingSink sink;
        sink.answers = {c.answer};
        EXPECT_EQ(AskSaveChanges(editors, SubEditorKind::Xu, 1, "", TimingBackend::None, sink),
                  c.goesOn);
        EXPECT_EQ(editors.calls, c.calls);
        EXPECT_EQ(sink.questions.size(), c.unsaved ? 1u : 0u);
    }
}

// Each test gets a fresh Fixed694 sample document, and SetUp points the fake editors at it so that
// table deletions reach it.
class CheckBeforeCompileTest : public ::testing::Test {
protected:
    TimingTableDocument document = test::BuildSampleDocument(TimingBackend::Fixed694);
    FakeEditors editors;
    RecordingSink sink;

    void SetUp() override { editors.document = &document; }
    bool run() { return CheckBeforeCompile(document, editors, sink); }
};

// A complete document asks and reports nothing and runs only the ASIC own check, then the XU one.
TEST_F(CheckBeforeCompileTest, ACompleteDocumentPasses) {
    EXPECT_TRUE(run());
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(sink.questions.empty());
    EXPECT_EQ(editors.calls, (std::vector<std::string>{"check asic", "check xu"}));
}

// The questions follow editor order (Config, initial table, frame rate table), whatever order the
// marks were given in. No clears the Config mark, Yes saves and clears the initial table, and
// Cancel stops at the frame rate table. So the zero format count set here is never reached.
TEST_F(CheckBeforeCompileTest, SaveQuestionsComeFirstInEditorOrder) {
    editors.unsaved = {SubEditorKind::FrameRateTable, SubEditorKind::Config,
                       SubEditorKind::InitialTable};
    editors.caption = "320 x 240";
    sink.answers = {Answer::No, Answer::Yes, Answer::Cancel};
    document.speed(Speed::Full).formatCount = 0; // would fail later
    EXPECT_FALSE(run());
    ASSERT_EQ(sink.questions.size(), 3u);
    EXPECT_EQ(sink.questions[0].first, "Save Changes to Config (320 x 240) ?");
    EXPECT_EQ(sink.questions[1].first, "Save Changes to Initial Table 6 ?");
    EXPECT_EQ(sink.questions[2].first, "Save Changes to Frame Rate Table 7 ?");
    EXPECT_TRUE(sink.messages.empty()); // a stop ends the compile without a message
    EXPECT_EQ(editors.calls,
              (std::vector<std::string>{"clear config", "save initial", "clear initial"}));
}

// Each edit breaks the sample in one or two places, and exactly one message is expected: the first
// fault in the checks' order. No editor is called, because the checks stop before the save
// questions and own checks. The second case shows that High Speed is checked before Full Speed.
TEST_F(CheckBeforeCompileTest, StructureMessagesInOrder) {
    using Edit = void (*)(TimingTableDocument&);
    struct Case {
        Edit edit;
        const char* message;
    };
    const Case cases[] = {
        {[](TimingTableDocument& d) { d.speed(Speed::Full).formatCount = 0; },
         "Full Speed => Number of Format is 0 !!"},
        {[](TimingTableDocument& d) {
             d.speed(Speed::Full).formatCount = 0;
             d.speed(Speed::High).formatCount = 0;
         },
         "High Speed => Number of Format is 0 !!"},
        {[](TimingTableDocument& d) { d.format(Speed::High, 2).videoCount = 0; },
         "High Speed => Format 2 => Number of Resolution is 0 !!"},
        {[](TimingTableDocument& d) { d.format(Speed::High, 1).frameRateCount[1] = 0; },
         "High Speed => Format 1 => Resolution 2 => Number of Frame Rate is 0 !!"},
        {[](TimingTableDocument& d) { d.frameRateSlots(Speed::High, 1, 1)[1].interval = 0; },
         "High Speed => Format 1 => Resolution 1 => Frame Rate 2 => Frame Rate is 0 !!"},
        {[](TimingTableDocument& d) { d.frameRateSlots(Speed::Full, 1, 1)[0].interval = 0; },
         "Full Speed => Format 1 => Resolution 1 => Frame Rate 1 => Frame Rate is 0 !!"},
        {[](TimingTableDocument& d) { d.frameRateSlots(Speed::High, 1, 1)[1].config = 0; },
         "High Speed => Format 1 => Resolution 1 => Frame Rate 2 => Config(Video) is 0 !!"},
        {[](TimingTableDocument& d) { d.frameRateSlots(Speed::High, 2, 1)[0].config = 0; },
         "High Speed => Format 2 => Resolution 1 => Frame Rate 1 => Config(Video) is 0 !!"},
        {[](TimingTableDocument& d) {
             // Three stills where the second is 0 and the third is not: an empty still config
             // followed by a used one is refused, reported under the still's number.
             d.format(Speed::High, 1).stillCount = 3;
             d.format(Speed::High, 1).stillConfig[1] = 0;
             d.format(Speed::High, 1).stillConfig[2] = 4;
         },
         "High Speed => Format 1 => Resolution 2 => Config(Still) is 0 !!"},
        // interval before config, and the earlier resolution first
        {[](TimingTableDocument& d) {
             d.frameRateSlots(Speed::High, 1, 2)[0].config = 0;
             d.frameRateSlots(Speed::High, 1, 1)[0].interval = 0;
         },
         "High Speed => Format 1 => Resolution 1 => Frame Rate 1 => Frame Rate is 0 !!"},
    };
    for (const Case& c : cases) {
        TimingTableDocument doc = test::BuildSampleDocument(TimingBackend::Fixed694);
        c.edit(doc);
        FakeEditors fake;
        RecordingSink out;
        EXPECT_FALSE(CheckBeforeCompile(doc, fake, out));
        EXPECT_EQ(out.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(fake.calls.empty());
    }
}

TEST_F(CheckBeforeCompileTest, EmptyEntriesThatPassTheStructureChecks) {
    // A resolution whose rates are all empty, and stills that are all empty.
    auto rates = document.frameRateSlots(Speed::High, 1, 2);
    // Unlike the single zero fields above, a slot wiped entirely with {} passes the structure
    // checks.
    rates[0] = {};
    document.format(Speed::High, 1).stillConfig[0] = 0;
    EXPECT_TRUE(run());
    EXPECT_TRUE(sink.messages.empty());
}

// Each run reports only the first failing config in number order, so each repair reveals the next
// fault. Setting frameSizeFs alone clears config 2's frame size fault. Config 3 then reports its
// frame rate table index while its frameSizeHs is also 0. Config 200, set only through
// formatIndex, counts as used and is checked.
TEST_F(CheckBeforeCompileTest, ConfigChecksReportTheFirstConfigInNumberOrder) {
    document.config(3).initialTable = 0;
    document.config(2).frameSizeHs = 0;
    document.config(2).frameSizeFs = 0;
    document.config(200).formatIndex = 1; // a used config without anything else
    EXPECT_FALSE(run());
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Config 2 => Frame Size is 0 !!"});

    document.config(2).frameSizeFs = 1;
    sink.messages.clear();
    EXPECT_FALSE(run());
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Config 3 => Initial Table Index Error !!"});

    document.config(3).initialTable = 1;
    document.config(3).frameRateTable = 0;
    document.config(3).frameSizeHs = 0;
    sink.messages.clear();
    EXPECT_FALSE(run());
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{"Config 3 => Frame Rate Table Index Error !!"});

    document.config(3).frameRateTable = 1;
    sink.messages.clear();
    EXPECT_FALSE(run());
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{"Config 200 => Initial Table Index Error !!"});
}

// Tables the configs do not use are deleted after one OkCancel question per table kind, highest
// number first: initial tables 4, then 3, then frame rate table 2, all before the own checks.
// Table 3 is deleted although it holds text, and is left with empty text and a zero first byte.
TEST_F(CheckBeforeCompileTest, UnusedTablesAreDeletedLastFirstOnOk) {
    document.initialTableCount = 4;
    document.frameRateTableCount = 2;
    test::SetTable(document, TableKind::Initial, 3, "0xaa, " + kTerminator);
    EXPECT_TRUE(run());
    ASSERT_EQ(sink.questions.size(), 2u);
    EXPECT_EQ(sink.questions[0].first,
              "Some Initial Table Is Not Used !\r\nClick OK To Delete Them !");
    EXPECT_EQ(sink.questions[0].second, Buttons::OkCancel);
    EXPECT_EQ(sink.questions[1].first,
              "Some Frame Rate Table Is Not Used !\r\nClick OK To Delete Them !");
    EXPECT_EQ(editors.calls, (std::vector<std::string>{"delete 4 4", "delete 4 3", "delete 6 2",
                                                       "check asic", "check xu"}));
    EXPECT_EQ(document.initialTableCount, 2u);
    EXPECT_EQ(document.frameRateTableCount, 1u);
    EXPECT_TRUE(document.table(TableKind::Initial, 3).text.empty());
    EXPECT_EQ(document.table(TableKind::Initial, 3).bytes[0], 0);
}

// Cancel on the unused-table question stops before any deletion. With config 6 on kNoTable the
// question is not asked at all, and the initial table count stays 3.
TEST_F(CheckBeforeCompileTest, CancelOnUnusedTablesStopsAndNotSetDisablesTheQuestion) {
    document.initialTableCount = 3;
    sink.answers = {Answer::Cancel};
    EXPECT_FALSE(run());
    EXPECT_EQ(sink.questions.size(), 1u);
    EXPECT_TRUE(editors.calls.empty());

    document.config(6).initialTable = kNoTable; // "Not Set" counts as 254
    sink.questions.clear();
    EXPECT_TRUE(run());
    EXPECT_TRUE(sink.questions.empty());
    EXPECT_EQ(document.initialTableCount, 3u);
}

// The ASIC own check runs first, and a refusal there stops before the XU check; a refused XU check
// fails after both have run.
TEST_F(CheckBeforeCompileTest, OwnChecksOfAsicThenXu) {
    editors.refuseCheck = {SubEditorKind::Asic};
    EXPECT_FALSE(run());
    EXPECT_EQ(editors.calls, std::vector<std::string>{"check asic"});
    editors.calls.clear();
    editors.refuseCheck = {SubEditorKind::Xu};
    EXPECT_FALSE(run());
    EXPECT_EQ(editors.calls, (std::vector<std::string>{"check asic", "check xu"}));
}

// Each failing check adds one message and each passing one adds none, so the list holds the six
// refusals in call order. CheckNewResolution checks frame rate, then width, then height.
TEST(PanelChecks, MessagesOfTheTreeEditorPanels) {
    RecordingSink sink;
    EXPECT_FALSE(CheckFormatTypeChosen(false, sink));
    EXPECT_TRUE(CheckFormatTypeChosen(true, sink));
    EXPECT_FALSE(CheckResolutionPresetChosen(false, sink));
    EXPECT_FALSE(CheckFormatPositions(1, 2, sink));
    EXPECT_TRUE(CheckFormatPositions(2, 2, sink));
    EXPECT_FALSE(CheckNewResolution(0, 0, 0, sink));
    EXPECT_FALSE(CheckNewResolution(30, 0, 0, sink));
    EXPECT_FALSE(CheckNewResolution(30, 640, 0, sink));
    EXPECT_TRUE(CheckNewResolution(30, 640, 480, sink));
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{"Format Type Select Error !!", "Resolution Select Error !!",
                                        "Format Index Select Error !!", "Frame Rate Is 0 !!",
                                        "Width Is 0 !!", "Height Is 0 !!"}));
}

// CheckVgaData passes on the sample and fails with one message once config 1's width and config
// 5's height change. ConfirmNewDocument asks a YesNo question and goes on only on Yes.
TEST(PanelChecks, VgaDataAndNewDocumentQuestion) {
    RecordingSink sink;
    TimingTableDocument document = test::BuildSampleDocument(TimingBackend::None);
    EXPECT_TRUE(CheckVgaData(document, sink));
    document.config(1).outputWidth = 800;
    document.config(5).outputHeight = 600;
    EXPECT_FALSE(CheckVgaData(document, sink));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"No VGA Data !!"});

    sink.answers = {Answer::No, Answer::Yes};
    EXPECT_FALSE(ConfirmNewDocument(sink));
    EXPECT_TRUE(ConfirmNewDocument(sink));
    EXPECT_EQ(sink.questions[0].first,
              "All Modifications Will Be Cleared !!\nAre You Sure To Do This Process ?");
    EXPECT_EQ(sink.questions[0].second, Buttons::YesNo);
}

} // namespace
} // namespace tindrel
