/*
 * Runs whole test scripts end to end. Each case writes its script to a temporary file and calls
 * RunScriptFile with a ScriptSetup that builds a ProbeApp and a SimCameraBench. It then compares
 * the returned status and the start of the error stream with the case. ProbeWindow wires template
 * controls to actions that leave a visible trace, mostly in the label. Scripts can therefore check
 * message boxes, questions, file dialogs, worker threads, modal windows, tree menus and tab pages
 * through the dialog alone.
 */
#include "ScriptRunner.h"

#include "SimCameraBench.h"
#include "TestDialogs.h"
#include "device/TindrelLib.h"
#include "dialog/ScriptedHost.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tindrel {
namespace {

namespace ids = test::ids;

// A small program for the driver to work on: its window reports what it did in its label.
class ProbeWindow : public Dialog {
public:
    // about_ and page_ share the host with the main window; page_ becomes the second tab in
    // onInit.
    ProbeWindow(DialogHost& host, TindrelLib& lib, std::filesystem::path workingDir)
        : Dialog(host, test::EveryKindLayout()), lib_(lib), workingDir_(std::move(workingDir)),
          about_(host, test::PageLayout(301, "About")), page_(host, test::PageLayout(300, "Page")) {
        onCommand(ids::Button, [this] { messageBox({"Applied", "", Icon::Information}); });
        // The Yes/No box takes the answer a script queued; with none queued, the unanswered case
        // shows the run failing at the click.
        onCommand(ids::Check, [this] {
            const Answer answer = messageBox({"Keep it?", "Ask", Icon::Question}, Buttons::YesNo);
            setText(ids::Label, answer == Answer::Yes ? "kept" : "dropped");
        });
        // A cancelled file dialog returns no path and shows "cancelled"; a chosen path shows in
        // full, which the files case matches against its sub directory.
        onCommand(ids::RadioC, [this] {
            const auto path =
                this->host().fileDialog(this, {FileDialogMode::Open, "Pick", "All File (*.*)|*.*|",
                                               "", "", file_flag::HideReadOnly});
            setText(ids::Label, path ? path->string() : "cancelled");
        });
        // Other starts disabled, so only a command sent whatever the state, such as force-click,
        // reaches this handler.
        onCommand(ids::Other, [this] { setText(ids::Label, "forced"); });
        // Steps the progress three times from a worker thread, then posts the label change back to
        // the window thread. The worker case expects position 30 after wait, within the 0..30
        // range set in onInit.
        onCommand(ids::Go, [this] {
            this->host().startThread([this] {
                for (int i = 0; i < 3; ++i) {
                    stepIt(ids::Progress);
                }
                this->host().postToWindowThread([this] { setText(ids::Label, "worked"); });
            });
        });
        // The label shows the number runModal returned once the About window closed.
        onCommand(ids::Hidden, [this] {
            setText(ids::Label, "about " + std::to_string(this->host().runModal(about_)));
        });
        onEvent(EventKind::SelectionChanged, ids::List,
                [this](const Event&) { setText(ids::Label, text(ids::List)); });
        onEvent(EventKind::DoubleClick, ids::Tree, [this](const Event& event) {
            setText(ids::Label, treeItemText(ids::Tree, event.item));
        });
        onEvent(EventKind::RightClick, ids::Tree, [this](const Event&) {
            // value_or(0) shows "menu 0" when no entry is chosen; the tree case picks Delete and
            // sees 8.
            const auto command = this->host().popupMenu(*this, {{7, "&Edit"}, {8, "&Delete"}});
            setText(ids::Label, "menu " + std::to_string(command.value_or(0)));
        });
    }

private:
    // The controls are filled before the driver is touched, so they exist even when no device is
    // found. Initialize_DriverInterface below 1 means no device: a message is shown and the title
    // keeps its template text.
    void onInit() override {
        setText(ids::Edit, workingDir_.filename().string());
        setItems(ids::List, {"Auto", "SST", "PMC"});
        setRange(ids::Progress, 0, 30);
        const TreeItemId root = insertTreeItem(ids::Tree, kNoTreeItem, "Timing Table");
        insertTreeItem(ids::Tree, insertTreeItem(ids::Tree, root, "High Speed"), "YUY2");
        addTabPage(ids::Tabs, "Main");
        addTabPage(ids::Tabs, "Page", &page_);
        if (lib_.Initialize_DriverInterface() < 1) {
            messageBox({"No Device!"});
            return;
        }
        RomVersionBytes rom{};
        lib_.GetRomVersion(rom);
        // A failed close only adds a message; the title is still set from the ROM bytes read
        // before.
        if (!lib_.UnInitialize_DriverInterface())
            messageBox({"Close Device Failed!"});
        // The title takes the first five ROM bytes; with --rom 694R0,01,20,05 it reads "Camera
        // 694R0".
        setTitle("Camera " + std::string(rom.begin(), rom.begin() + 5));
    }

    // A reference only: the library is supplied by the runner and must outlive the window.
    TindrelLib& lib_;
    std::filesystem::path workingDir_;
    Dialog about_;
    Dialog page_;
};

class ProbeApp : public Application {
public:
    ProbeApp(DialogHost& host, TindrelLib& lib, const std::filesystem::path& workingDir)
        : window_(host, lib, workingDir) {}
    Dialog& mainWindow() override { return window_; }

private:
    ProbeWindow window_;
};

// error is empty when the error stream must stay empty; otherwise it is the expected start of the
// report after the script path and a colon.
struct ScriptCase {
    const char* name;
    const char* script;
    ScriptStatus status;
    const char* error;
};

ScriptStatus RunScript(const std::string& name, const char* script, std::ostream& out,
                       std::ostream& err, std::string& fileName) {
    const auto file = std::filesystem::path(::testing::TempDir()) / (name + ".ts");
    // The temporary stream is flushed and closed at the end of this statement, before
    // RunScriptFile reads the file.
    std::ofstream(file) << script;
    ScriptSetup setup;
    setup.application = [](DialogHost& host, TindrelLib& lib, const std::filesystem::path& dir) {
        return std::make_unique<ProbeApp>(host, lib, dir);
    };
    setup.bench = [](const std::filesystem::path& bus) {
        return std::make_unique<SimCameraBench>(bus);
    };
    setup.out = &out;
    setup.err = &err;
    const ScriptStatus status = RunScriptFile(file, setup);
    std::filesystem::remove(file);
    // The path is handed back so expected reports can be prefixed with it, as the runner names the
    // file in each line.
    fileName = file.string();
    return status;
}

class ScriptRunnerTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptRunnerTest, Runs) {
    const ScriptCase& test = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    std::string file;
    EXPECT_EQ(RunScript(test.name, test.script, out, err, file), test.status) << err.str();
    // The whole report, or its start where the words come from elsewhere.
    const std::string expected = test.error[0] == '\0' ? "" : file + ":" + test.error;
    // With an empty expectation the whole stream is compared with "", so it must be empty.
    // Otherwise only the first expected.size() characters are compared, which lets sim_fails leave
    // the exit code unstated.
    EXPECT_EQ(err.str().substr(0, expected.empty() ? std::string::npos : expected.size()),
              expected);
}

TEST(ScriptDumpTest, ListsEveryControlWithThePageInFront) {
    std::ostringstream out;
    std::ostringstream err;
    std::string file;
    // select 1016 1 brings the Page tab to the front, so the dump lists the page's 2001 check box
    // indented under the tab sheet.
    ASSERT_EQ(RunScript("dump", "start\nselect 1016 1\ndump\n", out, err, file),
              ScriptStatus::Passed)
        << err.str();
    const std::string dump = out.str();
    for (const char* expected : {
             "window \"Every Kind\"\n- group \"Choices\" shown enabled\n"
             "1003 check-box \"Keep\" shown enabled checked\n",
             "1016 tab-sheet \"\" shown enabled items \"Main\" \"Page\" selected 1\n"
             "    2001 check-box \"Page\" shown enabled unchecked\n",
             "1015 tree \"\" shown enabled\n  \"Timing Table\"\n    \"High Speed\"\n"
             "      \"YUY2\"\n",
             "1013 progress \"\" shown enabled range 0 30 pos 0\n",
             "1008 edit \"line 1\\r\\nline 2\" shown enabled read-only\n",
         }) {
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\nin\n" << dump;
    }
}

const ScriptCase kCases[] = {
    {"no_device",
     "start\nexpect message \"No Device!\" caption \"Tindrel\"\nexpect no-message\n"
     "check title \"Every Kind\"\n",
     ScriptStatus::Passed, ""},
    {"camera",
     "sim create cam --rom 694R0,01,20,05\ncamera cam\nstart\nexpect no-message\n"
     "check title \"Camera 694R0\"\ncheck title matches \"Camera [0-9]+R0\"\n"
     "flash 0 FF ff\ncamera none\n",
     ScriptStatus::Passed, ""},
    {"message_differs", "start\nexpect message \"No Devices\"\n", ScriptStatus::Failed,
     "2: expected message \"No Devices\", found \"No Device!\"\n"},
    {"message_missing", "start\nexpect message \"No Device!\"\nexpect message matches \"x\"\n",
     ScriptStatus::Failed, "3: expected message matching \"x\", found none\n"},
    {"unconsumed", "start\nexpect no-message\n", ScriptStatus::Failed,
     "2: expected no message, found \"No Device!\"\n"},
    {"controls",
     "# the controls one by one\nstart\nclick 1001\nexpect message \"No Device!\"\n"
     "expect message \"Applied\"\ntype 1007 \"123456\"\ncheck 1007 caption \"1234\"\n"
     "select 1011 \"SST\"\ncheck 1009 caption \"SST\"\ncheck 1011 selected 1\n"
     "select 1011 -1\ncheck 1011 caption \"\"\ncheck 1011 items \"Auto\" \"SST\" \"PMC\"\n"
     "click 1005\ncheck 1004 unchecked\ncheck 1005 checked\ncheck 1017 hidden\n"
     "check 1018 disabled\ncheck 1001 enabled\ncheck 1001 shown\ncheck 1013 range 0 30\n"
     "select 1014 40\ncheck 1014 pos 40\n",
     ScriptStatus::Passed, ""},
    {"disabled", "start\nclick 1018\n", ScriptStatus::Failed, "2: control 1018 is disabled\n"},
    {"hidden", "start\nclick 1017\n", ScriptStatus::Failed, "2: control 1017 is hidden\n"},
    {"missing_control", "start\ncheck 4242 shown\n", ScriptStatus::Failed,
     "2: window \"Every Kind\" has no control 4242\n"},
    {"read_only", "start\ntype 1008 \"x\"\n", ScriptStatus::Failed,
     "2: control 1008 is read-only\n"},
    {"force_click", "start\nforce-click 1018\ncheck 1009 caption \"forced\"\n",
     ScriptStatus::Passed, ""},
    {"questions",
     "start\nanswer yes\nclick 1003\ncheck 1009 caption \"kept\"\nanswer no\nclick 1003\n"
     "check 1009 caption \"dropped\"\nexpect message \"No Device!\"\n"
     "expect message \"Keep it?\" caption \"Ask\"\n",
     ScriptStatus::Passed, ""},
    {"answer_left_over", "start\nanswer yes\nclick 1001\n", ScriptStatus::Failed,
     " at the end: 1 queued answer(s) never asked for\n"},
    {"unanswered", "start\nclick 1003\n", ScriptStatus::Failed,
     "2: no answer queued for the question \"Keep it?\"\n"},
    {"files",
     "cd sub\nstart\ncheck 1007 caption \"sub\"\nanswer file \"a\\\\b.bin\"\nclick 1006\n"
     "check 1009 matches \".*sub/a\\\\\\\\b\\\\.bin\"\nanswer cancel\nclick 1006\n"
     "check 1009 caption \"cancelled\"\n",
     ScriptStatus::Passed, ""},
    {"worker", "start\nclick 1002\nwait\ncheck 1013 pos 30\ncheck 1009 caption \"worked\"\n",
     ScriptStatus::Passed, ""},
    {"modal",
     "start\nforce-click 1017\ncheck title \"About\"\ncheck 2001 unchecked\nclick 2001\nclose\n"
     "check title \"Every Kind\"\ncheck 1009 caption \"about 2\"\n",
     ScriptStatus::Passed, ""},
    {"tab_pages", "start\ncheck 2001 shown\n", ScriptStatus::Failed,
     "2: window \"Every Kind\" has no control 2001\n"},
    {"tab_page_in_front",
     "start\nselect 1016 \"Page\"\ntype 2002 \"on the page\"\n"
     "check 2002 caption \"on the page\"\n",
     ScriptStatus::Passed, ""},
    {"tree",
     "start\nselect 1015 \"Timing Table/High Speed\"\ndouble-click 1015 \"Timing Table/High "
     "Speed/YUY2\"\ncheck 1009 caption \"YUY2\"\nanswer menu \"Delete\"\n"
     "right-click 1015 \"Timing Table\"\ncheck 1009 caption \"menu 8\"\n",
     ScriptStatus::Passed, ""},
    {"tree_missing", "start\nselect 1015 \"Timing Table/Low Speed\"\n", ScriptStatus::Failed,
     "2: tree 1015 has no item \"Timing Table/Low Speed\"\n"},
    {"close_main", "start\nclose\nclick 1001\n", ScriptStatus::Failed,
     "3: window \"Every Kind\" is hidden\n"},
    {"not_started", "click 1001\n", ScriptStatus::Failed,
     "1: no window: the application has not started\n"},
    {"started_twice", "start\nstart\n", ScriptStatus::Failed,
     "2: the application has already started\n"},
    {"windows", "start\nwindow \"Nowhere\"\n", ScriptStatus::Failed, "2: no window \"Nowhere\"\n"},
    {"file_checks",
     "sim create cam --rom 694R0,02,00,00 --memory eeprom --eeprom-size 64\n"
     "sim dump cam eeprom --out e.bin\nfile \"e.bin\" size 64\nfile \"e.bin\" ff ff\n"
     "camera cam\neeprom 3e ff ff\neeprom 3f ff ff\n",
     ScriptStatus::Failed, "7: EEPROM holds only 64 bytes\n"},
    {"flash_differs", "sim create cam --rom 694R0,01,20,05\ncamera cam\nflash 0x10 ff 00\n",
     ScriptStatus::Failed, "3: flash at 0x10: expected FF 00, found FF FF\n"},
    {"sim_fails", "sim plug nowhere\n", ScriptStatus::Failed, "1: sim failed with exit code "},
    {"unknown", "start\nfrobnicate\n", ScriptStatus::Malformed,
     "2: unknown command \"frobnicate\"\n"},
    {"bad_arguments", "click one\n", ScriptStatus::Malformed,
     "1: malformed click (expected click ID)\n"},
    {"bad_regex", "start\ncheck 1 matches \"(\"\n", ScriptStatus::Malformed,
     "2: malformed check (expected check title matches REGEX | check title TEXT | check ID caption "
     "TEXT | check ID matches REGEX | check ID checked | check ID unchecked | check ID enabled | "
     "check ID disabled | check ID shown | check ID hidden | check ID items TEXTS... | check ID "
     "history TEXTS... | check ID selected INT | check ID range INT INT | check ID pos INT)\n"},
    {"unterminated", "start\nexpect message \"open\n", ScriptStatus::Malformed,
     "2: unterminated quoted text\n"},
};

// Each case's name becomes the test name, so names must be unique and valid test identifiers.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptRunnerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tindrel
