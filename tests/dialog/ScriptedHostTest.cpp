/*
 * Tests ScriptedHost, a dialog host that answers from a queue instead of a user. Answers queued
 * with queueAnswer are consumed in order by messageBox, fileDialog and popupMenu. Each message
 * shown is recorded for takeMessage, and an answer that does not fit the request is reported
 * through takeProblem rather than failing the call. Further tests cover modal runs through a
 * driver callback, windows that leave the host when their Dialog is destroyed, worker threads
 * whose posted callbacks and exceptions waitIdle drains, per-control text history, and the verbose
 * log written to a stream.
 */
#include "dialog/ScriptedHost.h"

#include "TestDialogs.h"
#include "dialog/DialogMessageSink.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tindrel {
namespace {

// One row of the question table: the buttons offered, the answers queued first, the answer
// messageBox must return, and whether a problem must be reported.
struct QuestionCase {
    Buttons buttons;
    std::vector<QueuedAnswer> queued;
    Answer expected;
    bool problem;
};

TEST(ScriptedHostTest, QuestionsTakeFittingAnswersInOrder) {
    // With no answer queued, or with one the buttons do not offer, the host still returns an
    // answer the buttons allow: No for YesNo, and Cancel for YesNoCancel and OkCancel. It also
    // reports a problem. Ok alone needs no answer and reports none, and a File answer to an
    // OkCancel box counts as unfitting.
    const std::vector<QuestionCase> cases{
        {Buttons::Ok, {}, Answer::Ok, false},
        {Buttons::YesNo, {{AnswerKind::Yes, ""}}, Answer::Yes, false},
        {Buttons::YesNo, {{AnswerKind::No, ""}}, Answer::No, false},
        {Buttons::YesNo, {}, Answer::No, true},
        {Buttons::YesNo, {{AnswerKind::Cancel, ""}}, Answer::No, true},
        {Buttons::YesNoCancel, {{AnswerKind::Cancel, ""}}, Answer::Cancel, false},
        {Buttons::YesNoCancel, {}, Answer::Cancel, true},
        {Buttons::OkCancel, {{AnswerKind::Ok, ""}}, Answer::Ok, false},
        {Buttons::OkCancel, {{AnswerKind::File, "a.bin"}}, Answer::Cancel, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A fresh host per row, so a leftover answer or problem from one row cannot leak into the
        // next.
        ScriptedHost host;
        for (const QueuedAnswer& answer : cases[i].queued) {
            host.queueAnswer(answer);
        }
        EXPECT_EQ(host.messageBox(nullptr, {"Sure?", "", Icon::Question, cases[i].buttons}),
                  cases[i].expected)
            << "case " << i;
        EXPECT_EQ(host.takeProblem().has_value(), cases[i].problem) << "case " << i;
        // Even an unfitting answer is consumed, so the queue is empty after every row.
        EXPECT_EQ(host.queuedAnswers(), 0u) << "case " << i;
    }
}

TEST(ScriptedHostTest, MessagesAreRecordedOldestFirst) {
    // The constructor argument is the caption used when a message gives an empty one, as the first
    // message below shows.
    ScriptedHost host("Tindrel");
    // The sink sends plain messages to the same host, so both calls land in one queue, oldest
    // first.
    DialogMessageSink sink(host, nullptr);
    sink.message({"No Device!", "", Icon::Warning});
    host.messageBox(nullptr, {"Saved", "Setting", Icon::Information, Buttons::Ok});
    EXPECT_EQ(host.pendingMessages(), 2u);
    const auto first = host.takeMessage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "No Device!");
    EXPECT_EQ(first->caption, "Tindrel");
    EXPECT_EQ(first->icon, Icon::Warning);
    const auto second = host.takeMessage();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->caption, "Setting");
    // Taking from an empty queue gives an empty result rather than throwing.
    EXPECT_FALSE(host.takeMessage());
    EXPECT_FALSE(host.takeProblem());
}

TEST(ScriptedHostTest, FileDialogsTakeAPathOrCancel) {
    ScriptedHost host;
    host.queueAnswer({AnswerKind::File, "/tmp/x_AIO/a.src"});
    host.queueAnswer({AnswerKind::Cancel, ""});
    const FileDialogRequest request{FileDialogMode::Open, "Open", "All File (*.*)|*.*|"};
    EXPECT_EQ(host.fileDialog(nullptr, request), std::filesystem::path("/tmp/x_AIO/a.src"));
    // Cancel is an ordinary outcome: no path and no problem.
    EXPECT_FALSE(host.fileDialog(nullptr, request));
    EXPECT_FALSE(host.takeProblem());
    // With the queue empty the dialog returns no path and reports a problem.
    EXPECT_FALSE(host.fileDialog(nullptr, request));
    EXPECT_TRUE(host.takeProblem());
    host.queueAnswer({AnswerKind::Yes, ""});
    // A Yes answer does not fit a file dialog, so it too gives no path and a problem.
    EXPECT_FALSE(host.fileDialog(nullptr, request));
    EXPECT_TRUE(host.takeProblem());

    // A Save request whose default extension is "bin".
    const FileDialogRequest save{
        FileDialogMode::Save,      "Save", "Binary Data (*.bin)|*.bin|", "bin", "",
        file_flag::OverwritePrompt};
    host.queueAnswer({AnswerKind::File, "/tmp/dump"});
    host.queueAnswer({AnswerKind::File, "/tmp/dump.BIN"});
    // A path without an extension gets the default one, so /tmp/dump becomes /tmp/dump.bin, while
    // a path that already has one, here .BIN, comes back as given.
    EXPECT_EQ(host.fileDialog(nullptr, save), std::filesystem::path("/tmp/dump.bin"));
    EXPECT_EQ(host.fileDialog(nullptr, save), std::filesystem::path("/tmp/dump.BIN"));
}

TEST(ScriptedHostTest, MenusMatchEntriesWithoutTheirMnemonic) {
    ScriptedHost host;
    Dialog owner(host, test::EveryKindLayout());
    // Id 0 with an empty label is a separator, and the Delete entry passes false for its two extra
    // fields.
    const std::vector<MenuEntry> entries{
        {32857, "&New"}, {0, ""}, {32858, "&Delete", false, false}, {32859, "&Edit"}};
    host.queueAnswer({AnswerKind::Menu, "Edit"});
    host.queueAnswer({AnswerKind::Menu, "&New"});
    host.queueAnswer({AnswerKind::Menu, "Delete"});
    host.queueAnswer({AnswerKind::Menu, "Paste"});
    // "Edit" matches "&Edit" once the & is dropped, giving 32859, and "&New" written with its &
    // still matches 32857.
    EXPECT_EQ(host.popupMenu(owner, entries), 32859);
    EXPECT_EQ(host.popupMenu(owner, entries), 32857);
    EXPECT_FALSE(host.takeProblem());
    // "Delete" names the entry built with both fields false, so it is refused: no id and a
    // problem.
    EXPECT_FALSE(host.popupMenu(owner, entries));
    EXPECT_TRUE(host.takeProblem());
    // "Paste" names no entry at all, with the same outcome.
    EXPECT_FALSE(host.popupMenu(owner, entries));
    EXPECT_TRUE(host.takeProblem());
}

TEST(ScriptedHostTest, ModalDialogsRunTheDriverAndEnd) {
    ScriptedHost host;
    Dialog about(host, test::EveryKindLayout());
    std::vector<Dialog*> seenWindows;
    // The driver runs while the dialog is modal. Here it records the open windows and clicks
    // Cancel, which ends the run with that id.
    host.setModalDriver([&](Dialog& dialog) {
        seenWindows = host.windows();
        dialog.userClick(kIdCancel);
    });
    EXPECT_EQ(host.runModal(about), kIdCancel);
    // During the run the dialog is the host's only window, and afterwards the host holds none.
    EXPECT_EQ(seenWindows, (std::vector<Dialog*>{&about}));
    EXPECT_TRUE(host.windows().empty());

    // A driver that does nothing still lets runModal return kIdCancel and leaves the dialog ended.
    host.setModalDriver([](Dialog&) {});
    EXPECT_EQ(host.runModal(about), kIdCancel);
    EXPECT_TRUE(about.ended());
}

TEST(ScriptedHostTest, WindowsLeaveTheHostWhenDestroyed) {
    ScriptedHost host;
    {
        Dialog editor(host, test::EveryKindLayout());
        // createWindow initialises the dialog and registers it, and the registration lasts only as
        // long as the Dialog object.
        host.createWindow(editor);
        EXPECT_TRUE(editor.initialized());
        EXPECT_EQ(host.windows().size(), 1u);
    }
    EXPECT_TRUE(host.windows().empty());
}

TEST(ScriptedHostTest, WaitIdleRunsPostedWorkUntilWorkersEnd) {
    ScriptedHost host;
    Dialog window(host, test::EveryKindLayout());
    std::vector<std::string> order;
    // The worker sets a text off the window thread and posts a callback. waitIdle runs posted
    // callbacks before it returns, so "posted" comes before "idle".
    host.startThread([&] {
        window.setText(test::ids::Edit, "from worker");
        host.postToWindowThread([&] { order.push_back("posted"); });
    });
    host.waitIdle();
    order.push_back("idle");
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "idle"}));
    EXPECT_EQ(window.text(test::ids::Edit), "from worker");

    // One pass throws in the worker, the other in a callback posted to the window thread. Either
    // way waitIdle catches the exception, and its message appears in the problem text.
    for (const char* where : {"worker", "window"}) {
        host.startThread([&host, where] {
            if (std::string(where) == "worker") {
                throw std::runtime_error("boom in worker");
            }
            host.postToWindowThread([] { throw std::logic_error("boom in window"); });
        });
        host.waitIdle();
        const auto problem = host.takeProblem();
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(std::string("boom in ") + where), std::string::npos) << *problem;
    }
}

// A session of many short workers keeps no more threads than are running, and whatever a worker
// throws, of any type, stays in its thread.
TEST(ScriptedHostTest, FinishedWorkersAreJoinedAsNewOnesStart) {
    ScriptedHost host;
    for (int k = 0; k < 100; ++k) {
        host.startThread([k] {
            // Every tenth worker throws an int, which has no message, so the problem text names an
            // unknown type instead.
            if (k % 10 == 0)
                throw 42;
        });
        host.waitIdle();
        // The worker that has just finished may still be held, but never more than that one.
        EXPECT_LE(host.heldThreads(), 1u);
    }
    host.startThread([] {});
    // finishThreads joins whatever remains, leaving zero held.
    host.finishThreads();
    EXPECT_EQ(host.heldThreads(), 0u);
    const auto problem = host.takeProblem();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("unknown type"), std::string::npos) << *problem;
}

TEST(ScriptedHostTest, NoticesShowOnTheWindowThreadWithoutAnAnswer) {
    ScriptedHost host;
    Dialog window(host, test::EveryKindLayout());
    host.startThread([&] {
        // notify is called from a worker thread and asks for Yes/No buttons.
        host.notify(&window, {"Done soon", "", Icon::Information, Buttons::YesNo});
    });
    host.waitIdle();
    const auto shown = host.takeMessage();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "Done soon");
    // The notice is shown with Ok alone and uses no queued answer, so nothing queued is no
    // problem.
    EXPECT_EQ(shown->buttons, Buttons::Ok);
    EXPECT_FALSE(host.takeProblem());
}

TEST(ScriptedHostTest, KeepsTheTextsOfEachControlUntilTaken) {
    ScriptedHost host;
    Dialog window(host, test::EveryKindLayout());
    host.createWindow(window);
    host.startThread([&window] {
        for (const char* text : {"Left : 2", "Left : 1", "Left : 1", "Loop Test"})
            window.setText(test::ids::Label, text);
    });
    host.waitIdle();
    // Texts are kept per control, so the edit's text does not join the label's list.
    window.setText(test::ids::Edit, "other");
    // A text set again unchanged is no change.
    EXPECT_EQ(host.takeTexts(window, test::ids::Label),
              (std::vector<std::string>{"Left : 2", "Left : 1", "Loop Test"}));
    // Taking clears that control's list, so a second take is empty.
    EXPECT_TRUE(host.takeTexts(window, test::ids::Label).empty());
    EXPECT_EQ(host.takeTexts(window, test::ids::Edit), std::vector<std::string>{"other"});
}

TEST(ScriptedHostTest, VerbosePrintsMessagesAndCaptionChanges) {
    std::ostringstream out;
    // Passing a stream turns on the verbose log, one line per event.
    ScriptedHost host("Tindrel", &out);
    Dialog window(host, test::EveryKindLayout());
    Dialog page(host, test::PageLayout(300, "String"));
    host.createWindow(window);
    // The page sits in the tab sheet, so its text change is logged under the page's caption with
    // the control id.
    window.addTabPage(test::ids::Tabs, "String", &page);
    page.setText(2002, "on page");
    // The newline is logged escaped as \n, keeping each event on one line.
    window.setText(test::ids::Label, "Done\n1");
    window.setTitle("ZELTO 694R0 v1");
    // The same title set twice is logged once.
    window.setTitle("ZELTO 694R0 v1");
    // An empty caption logs the host's caption. A question also logs the answer it took, after an
    // arrow.
    host.messageBox(&window, {"No Device!", "", Icon::Warning, Buttons::Ok});
    host.queueAnswer({AnswerKind::Yes, ""});
    host.messageBox(&window, {"Sure?", "Q", Icon::Question, Buttons::YesNo});
    EXPECT_EQ(out.str(), "caption \"String\" 2002 \"on page\"\n"
                         "caption \"Every Kind\" 1009 \"Done\\n1\"\n"
                         "title \"ZELTO 694R0 v1\"\n"
                         "message \"Tindrel\" \"No Device!\"\n"
                         "message \"Q\" \"Sure?\" -> yes\n");
}

} // namespace
} // namespace tindrel
