/*
 * Checks the Dialog model against a ScriptedHost. Each test builds a RecordingDialog from the
 * every-kind template and drives it through setters and simulated user calls such as userClick,
 * userType, userSelect, userTreeEvent, userClose and userEscape. It then reads the state back, or
 * inspects what the recorder collected. The recorder registers one handler per event kind and
 * control and sets itself as observer. As a result, events holds what reached handlers, while
 * changes, treeChanges and windowChanges hold what the observer was told.
 */
#include "TestDialogs.h"
#include "dialog/ScriptedHost.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace tindrel {
namespace {

using test::ids::Box;
using test::ids::Button;
using test::ids::Check;
using test::ids::Edit;
using test::ids::List;
using test::ids::Progress;
using test::ids::RadioA;
using test::ids::RadioB;
using test::ids::RadioC;
using test::ids::Slider;
using test::ids::Tabs;
using test::ids::Tree;

// Records every event it receives and every change it is told about.
class RecordingDialog : public Dialog, private DialogObserver {
public:
    // Registers the same recording handler for each of the 4 event kinds on each of the 8 listed
    // controls, 32 registrations in all. Box, Tabs and Progress get none, so user actions on them
    // add nothing to events, and tests can count events exactly.
    explicit RecordingDialog(DialogHost& host) : Dialog(host, test::EveryKindLayout()) {
        for (EventKind kind : {EventKind::Click, EventKind::TextChanged,
                               EventKind::SelectionChanged, EventKind::DoubleClick}) {
            for (ControlId id : {Button, Check, RadioA, RadioB, Edit, List, Slider, Tree}) {
                onEvent(kind, id, [this](const Event& event) {
                    events.push_back(event);
                    // The check state is read from inside the handler, so checkSeen shows what a
                    // handler sees, which is after the click has toggled the box.
                    if (event.control == Check) {
                        checkSeen.push_back(isChecked(Check));
                    }
                });
            }
        }
        // The destructor sets the observer back to null before the Dialog base is destroyed,
        // because the recorder's own vectors are gone by the time the base destructor runs.
        setObserver(this);
    }
    ~RecordingDialog() override { setObserver(nullptr); }

    // Every event that reached a handler, in arrival order.
    std::vector<Event> events;
    // One entry per event on Check: the box state read inside that handler.
    std::vector<bool> checkSeen;
    // Control notifications as (control, kind of change) pairs; only real changes appear, as
    // ObserverHearsOnlyRealChanges expects.
    std::vector<std::pair<ControlId, Change>> changes;
    std::vector<TreeChange> treeChanges;
    // Counts window-level notifications; setTitle, enableWindow and resizeWindow each add one.
    int windowChanges = 0;

private:
    void controlChanged(Dialog&, ControlId id, Change change) override {
        changes.emplace_back(id, change);
    }
    void treeChanged(Dialog&, ControlId, const TreeChange& change) override {
        treeChanges.push_back(change);
    }
    void windowChanged(Dialog&) override { ++windowChanges; }
    void dialogDestroyed(Dialog&) override {}
};

// host is declared before dialog, so it is built first and destroyed after the dialog that holds a
// reference to it.
class DialogTest : public ::testing::Test {
protected:
    ScriptedHost host;
    RecordingDialog dialog{host};
};

TEST_F(DialogTest, StartsFromTheTemplate) {
    EXPECT_EQ(dialog.title(), "Every Kind");
    EXPECT_TRUE(dialog.isChecked(Check));
    EXPECT_TRUE(dialog.isChecked(RadioA));
    EXPECT_FALSE(dialog.isShown(test::ids::Hidden));
    EXPECT_FALSE(dialog.isEnabled(test::ids::Other));
    EXPECT_TRUE(dialog.state(test::ids::Notes).readOnly);
    EXPECT_EQ(dialog.text(test::ids::Notes), "line 1\r\nline 2");
    EXPECT_EQ(dialog.controls().size(), test::EveryKindLayout().controls.size());
    // kStaticId is not a control the dialog has, yet focus starts there until setFocus moves it to
    // a real control.
    EXPECT_FALSE(dialog.has(kStaticId));
    EXPECT_EQ(dialog.focus(), kStaticId);
    dialog.setFocus(RadioB);
    EXPECT_EQ(dialog.focus(), RadioB);
}

// Each call breaks one rule: an unknown id, item or check operations on an edit, a range on a
// list, a reversed range (5 above 1), a tree parent 99 that was never inserted, and focus on an
// unknown id.
TEST_F(DialogTest, MisuseIsAProgrammingError) {
    EXPECT_THROW(dialog.setText(4242, "x"), std::logic_error);
    EXPECT_THROW(dialog.addItem(Edit, "x"), std::logic_error);
    EXPECT_THROW(dialog.check(Edit, true), std::logic_error);
    EXPECT_THROW(dialog.setRange(List, 0, 1), std::logic_error);
    EXPECT_THROW(dialog.setRange(Progress, 5, 1), std::logic_error);
    EXPECT_THROW(dialog.insertTreeItem(Tree, 99, "orphan"), std::logic_error);
    EXPECT_THROW(dialog.setFocus(4242), std::logic_error);
    // Copying the control at index 1 onto the end gives the template a duplicate control, which
    // the constructor rejects.
    DialogTemplate twice = test::EveryKindLayout();
    twice.controls.push_back(twice.controls[1]);
    EXPECT_THROW(Dialog(host, twice), std::logic_error);
}

// RadioC is checked by the program first. Clicking RadioB then clears RadioA but leaves RadioC, so
// per these expectations RadioC sits in a different group from A and B. check() fires no event, so
// the two events come from the two clicks.
TEST_F(DialogTest, ClickOnARadioUnchecksOnlyItsGroup) {
    dialog.check(RadioC, true);
    dialog.userClick(RadioB);
    EXPECT_FALSE(dialog.isChecked(RadioA));
    EXPECT_TRUE(dialog.isChecked(RadioB));
    EXPECT_TRUE(dialog.isChecked(RadioC));
    // Clicking a radio that is already checked keeps it checked and still delivers an event.
    dialog.userClick(RadioB);
    EXPECT_TRUE(dialog.isChecked(RadioB));
    ASSERT_EQ(dialog.events.size(), 2u);
    EXPECT_EQ(dialog.events[1].control, RadioB);
}

// Check starts checked in the template, so the first click makes it false and the second true,
// both read inside the handler.
TEST_F(DialogTest, ClickTogglesACheckBoxBeforeTheHandlerRuns) {
    dialog.userClick(Check);
    dialog.userClick(Check);
    EXPECT_EQ(dialog.checkSeen, (std::vector<bool>{false, true}));
}

// The template limits Edit to four characters: typing 123456 leaves 1234. setText ignores the
// limit and raises no event, so events stays at one.
TEST_F(DialogTest, TypingKeepsToTheTextLimitButProgramsDoNot) {
    dialog.userType(Edit, "123456");
    EXPECT_EQ(dialog.text(Edit), "1234");
    ASSERT_EQ(dialog.events.size(), 1u);
    EXPECT_EQ(dialog.events[0].kind, EventKind::TextChanged);
    dialog.setText(Edit, "abcdef");
    EXPECT_EQ(dialog.text(Edit), "abcdef");
    EXPECT_EQ(dialog.events.size(), 1u);
}

TEST_F(DialogTest, ListSelectionStaysInsideTheItems) {
    dialog.setItems(List, {"Auto", "SST", "PMC"});
    EXPECT_EQ(dialog.selection(List), -1);
    EXPECT_EQ(dialog.text(List), "");
    // Starting from no selection, each pair is (index asked, selection expected). 1 and 2 are
    // taken. 3 on a three-item list, -1 and -7 clear the selection to -1 rather than clamping. 0
    // picks "Auto", which text() then returns.
    for (auto [index, expected] :
         std::vector<std::pair<int, int>>{{1, 1}, {3, -1}, {2, 2}, {-1, -1}, {-7, -1}, {0, 0}}) {
        dialog.select(List, index);
        EXPECT_EQ(dialog.selection(List), expected) << "index " << index;
    }
    EXPECT_EQ(dialog.text(List), "Auto");
    // addItem returns the new item's index, counting from 0.
    EXPECT_EQ(dialog.addItem(Box, "one"), 0);
    EXPECT_EQ(dialog.addItem(Box, "two"), 1);
    dialog.userSelect(Box, 1);
    EXPECT_EQ(dialog.text(Box), "two");
    // Clearing the items also drops the selection back to -1.
    dialog.clearItems(Box);
    EXPECT_TRUE(dialog.items(Box).empty());
    EXPECT_EQ(dialog.selection(Box), -1);
}

// Range 0..30 with step 10 from position 0 gives 10, 20, 30. The fourth step would reach 40 and
// comes back to 10 instead.
TEST_F(DialogTest, ProgressStepsWrapAndPositionsStayInRange) {
    dialog.setRange(Progress, 0, 30);
    dialog.setStep(Progress, 10);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        dialog.stepIt(Progress);
        seen.push_back(dialog.pos(Progress));
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 10, 20}));
    // setPos beyond the top clamps: 99 becomes 30.
    dialog.setPos(Progress, 99);
    EXPECT_EQ(dialog.pos(Progress), 30);
    // Narrowing the range pulls the current position 30 down to the new top, 5.
    dialog.setRange(Progress, 0, 5);
    EXPECT_EQ(dialog.pos(Progress), 5);
    // A one-value range 7..7 holds the position at 7 even after a step.
    dialog.setRange(Progress, 7, 7);
    dialog.stepIt(Progress);
    EXPECT_EQ(dialog.pos(Progress), 7);
    // The slider's range is 0..100 here, so a user selection of 150 lands at 100.
    dialog.userSelect(Slider, 150);
    EXPECT_EQ(dialog.pos(Slider), 100);
    EXPECT_EQ(dialog.range(Slider), std::make_pair(0, 100));
}

// Children keep their insertion order under each parent, and kNoTreeItem stands for the top level.
TEST_F(DialogTest, TreeItemsKeepTheirParentsAndOrder) {
    const TreeItemId root = dialog.insertTreeItem(Tree, kNoTreeItem, "Timing Table");
    const TreeItemId high = dialog.insertTreeItem(Tree, root, "High Speed");
    const TreeItemId full = dialog.insertTreeItem(Tree, root, "Full Speed");
    const TreeItemId yuy2 = dialog.insertTreeItem(Tree, high, "YUY2");
    EXPECT_EQ(dialog.treeChildren(Tree, root), (std::vector<TreeItemId>{high, full}));
    EXPECT_EQ(dialog.treeChildren(Tree, kNoTreeItem), (std::vector<TreeItemId>{root}));
    EXPECT_EQ(dialog.treeParent(Tree, yuy2), high);
    dialog.setTreeItemText(Tree, yuy2, "MJPG");
    dialog.setTreeItemBold(Tree, yuy2, true);
    EXPECT_EQ(dialog.treeItemText(Tree, yuy2), "MJPG");
    // tree.back() is yuy2, the last item inserted, so the bold flag is checked on the item just
    // changed.
    EXPECT_TRUE(dialog.state(Tree).tree.back().bold);

    // A Click selects the item, while a DoubleClick only reports it, carrying the item in
    // event.item; both reach the handler.
    dialog.userTreeEvent(Tree, EventKind::Click, full);
    EXPECT_EQ(dialog.selectedTreeItem(Tree), full);
    dialog.userTreeEvent(Tree, EventKind::DoubleClick, yuy2);
    EXPECT_EQ(dialog.selectedTreeItem(Tree), full);
    ASSERT_EQ(dialog.events.size(), 2u);
    EXPECT_EQ(dialog.events[1].item, yuy2);

    // Clearing the tree resets the selection, and the old ids no longer resolve.
    dialog.clearTree(Tree);
    EXPECT_TRUE(dialog.treeChildren(Tree, kNoTreeItem).empty());
    EXPECT_EQ(dialog.selectedTreeItem(Tree), kNoTreeItem);
    EXPECT_THROW(dialog.treeItemText(Tree, yuy2), std::logic_error);
}

// A host keeps its tree by the changes alone: each names the item, its place and what changed.
TEST_F(DialogTest, TreeChangesNameTheItemAndItsPlace) {
    // The optional fourth argument names the sibling to insert after, and kTreeFirst puts the item
    // first. That is how the children end up as fps60, fps30, fps25, fps15.
    const TreeItemId root = dialog.insertTreeItem(Tree, kNoTreeItem, "Video");
    const TreeItemId fps30 = dialog.insertTreeItem(Tree, root, "30.0 fps (1)");
    const TreeItemId fps15 = dialog.insertTreeItem(Tree, root, "15.0 fps (2)");
    const TreeItemId fps25 = dialog.insertTreeItem(Tree, root, "25.0 fps (2)", fps30);
    const TreeItemId fps60 = dialog.insertTreeItem(Tree, root, "60.0 fps (1)", kTreeFirst);
    EXPECT_EQ(dialog.treeChildren(Tree, root),
              (std::vector<TreeItemId>{fps60, fps30, fps25, fps15}));
    // One Inserted change per insert. Change 3 carries fps25's parent, text and the sibling it
    // follows, so a host can place it without asking the dialog.
    ASSERT_EQ(dialog.treeChanges.size(), 5u);
    EXPECT_EQ(dialog.treeChanges[3].kind, TreeChange::Kind::Inserted);
    EXPECT_EQ(dialog.treeChanges[3].item.parent, root);
    EXPECT_EQ(dialog.treeChanges[3].item.text, "25.0 fps (2)");
    EXPECT_EQ(dialog.treeChanges[3].after, fps30);
    EXPECT_EQ(dialog.treeChanges[4].after, kTreeFirst);
    // The sibling named in after must be a child of the given parent; fps30 is not at the top
    // level.
    EXPECT_THROW(dialog.insertTreeItem(Tree, kNoTreeItem, "elsewhere", fps30), std::logic_error);

    dialog.treeChanges.clear();
    dialog.setTreeItemText(Tree, fps15, "15.0 fps (3)");
    // Setting the same text twice reports only once, which is why three changes are expected from
    // four calls.
    dialog.setTreeItemText(Tree, fps15, "15.0 fps (3)");
    dialog.setTreeItemBold(Tree, fps25, true);
    dialog.showTreeItem(Tree, fps25);
    ASSERT_EQ(dialog.treeChanges.size(), 3u);
    EXPECT_EQ(dialog.treeChanges[0].kind, TreeChange::Kind::Text);
    EXPECT_EQ(dialog.treeChanges[0].item.text, "15.0 fps (3)");
    EXPECT_EQ(dialog.treeChanges[1].kind, TreeChange::Kind::Bold);
    EXPECT_TRUE(dialog.treeChanges[1].item.bold);
    EXPECT_EQ(dialog.treeChanges[2].kind, TreeChange::Kind::Shown);

    const TreeItemId still = dialog.insertTreeItem(Tree, kNoTreeItem, "Still");
    const TreeItemId vga = dialog.insertTreeItem(Tree, still, "640 x 480 (4)");
    // fps25, a descendant of root, is selected so the removal can show that the selection is
    // cleared along with the subtree.
    dialog.selectTreeItem(Tree, fps25);
    // Removing root reports one Removed change naming root. Its descendants go with it, and the
    // Still subtree stays.
    dialog.removeTreeItem(Tree, root);
    EXPECT_EQ(dialog.treeChanges.back().kind, TreeChange::Kind::Removed);
    EXPECT_EQ(dialog.treeChanges.back().item.id, root);
    EXPECT_EQ(dialog.selectedTreeItem(Tree), kNoTreeItem);
    EXPECT_EQ(dialog.treeChildren(Tree, kNoTreeItem), (std::vector<TreeItemId>{still}));
    EXPECT_EQ(dialog.treeParent(Tree, vga), still);
    EXPECT_THROW(dialog.treeItemText(Tree, fps25), std::logic_error);
    // The next id is vga + 1, the one after the last handed out, even though the removal freed
    // lower ids.
    EXPECT_EQ(dialog.insertTreeItem(Tree, still, "320 x 240 (5)", vga), vga + 1);
    EXPECT_EQ(dialog.treeItemText(Tree, vga + 1), "320 x 240 (5)");
}

// The page dialog uses the fixture's host and lives only for this test.
TEST_F(DialogTest, TabPagesCarryTheirDialogs) {
    Dialog page(host, test::PageLayout(300, "String"));
    // The first page added becomes the selection. A page added without a dialog reports nullptr,
    // as does an index past the last page.
    EXPECT_EQ(dialog.addTabPage(Tabs, "Device Capabilities"), 0);
    EXPECT_EQ(dialog.selection(Tabs), 0);
    EXPECT_EQ(dialog.addTabPage(Tabs, "String", &page), 1);
    EXPECT_EQ(dialog.tabPage(Tabs, 0), nullptr);
    EXPECT_EQ(dialog.tabPage(Tabs, 1), &page);
    EXPECT_EQ(dialog.tabPage(Tabs, 2), nullptr);
    dialog.userSelect(Tabs, 1);
    EXPECT_EQ(dialog.selection(Tabs), 1);
    EXPECT_EQ(dialog.items(Tabs), (std::vector<std::string>{"Device Capabilities", "String"}));
}

// With no handler for close, the close box ends the dialog with kIdCancel and hides it. show(true)
// clears ended. An unhandled kIdOk command ends it with kIdOk.
TEST_F(DialogTest, UnhandledOkAndCancelEndTheDialog) {
    dialog.show(true);
    dialog.userClose();
    EXPECT_TRUE(dialog.ended());
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(dialog.result(), kIdCancel);
    dialog.show(true);
    EXPECT_FALSE(dialog.ended());
    dialog.command(kIdOk);
    EXPECT_EQ(dialog.result(), kIdOk);
}

// Escape sends Cancel like the close box unless the template ignores the key; the close box always
// closes.
TEST_F(DialogTest, EscapeFollowsTheTemplateAndTheCloseBoxAlwaysCloses) {
    dialog.show(true);
    dialog.userEscape();
    EXPECT_TRUE(dialog.ended());
    EXPECT_EQ(dialog.result(), kIdCancel);

    // The same template with EscapeKey::Ignored ignores Escape, even when it is pressed twice,
    // while the close box still ends the dialog with kIdCancel.
    DialogTemplate layout = test::PageLayout(300, "Stays");
    layout.escape = EscapeKey::Ignored;
    Dialog staying(host, layout);
    staying.show(true);
    staying.userEscape();
    staying.userEscape();
    EXPECT_FALSE(staying.ended());
    EXPECT_TRUE(staying.visible());
    staying.userClose();
    EXPECT_TRUE(staying.ended());
    EXPECT_EQ(staying.result(), kIdCancel);
}

// A disabled window is not closed: it is told, and it stays.
TEST_F(DialogTest, ADisabledWindowRefusesTheCloseBox) {
    // Overrides the closeRefused hook so the test can count refusals. The second close, after
    // enabling, ends the window without calling the hook.
    class Refusing : public Dialog {
    public:
        using Dialog::Dialog;
        int refused = 0;

    protected:
        void closeRefused() override { ++refused; }
    } window(host, test::PageLayout(301, "Busy"));
    window.show(true);
    window.enableWindow(false);
    window.userClose();
    EXPECT_FALSE(window.ended());
    EXPECT_EQ(window.refused, 1);
    window.enableWindow(true);
    window.userClose();
    EXPECT_TRUE(window.ended());
    EXPECT_EQ(window.refused, 1);
}

// What a handler throws ends that input only: an error box names it and the window goes on taking
// input. A handler called from another handler passes its exception on to the outer one.
TEST_F(DialogTest, AHandlerThatThrowsShowsAnErrorBoxAndTheWindowGoesOn) {
    // Button throws. Check calls Button's handler through command, so its exception leaves Check
    // before afterInner is incremented. The two error boxes come from the Button click and the
    // Check click. Go still counts its click, showing the window goes on.
    class Throwing : public Dialog {
    public:
        explicit Throwing(DialogHost& host) : Dialog(host, test::EveryKindLayout()) {
            onCommand(Button, [] { throw std::runtime_error("the table is gone"); });
            onCommand(Check, [this] {
                command(Button);
                ++afterInner;
            });
            onCommand(test::ids::Go, [this] { ++clicks; });
        }
        int clicks = 0;
        int afterInner = 0;
    } window(host);
    window.userClick(Button);
    window.userClick(Check);
    window.userClick(test::ids::Go);

    for (int k = 0; k < 2; ++k) {
        const auto shown = host.takeMessage();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text, "This action stopped on an unexpected error: the table is gone. The "
                               "program goes on.");
        EXPECT_EQ(shown->icon, Icon::Error);
    }
    // After the two error boxes the host holds no further message.
    EXPECT_FALSE(host.takeMessage());
    EXPECT_EQ(window.afterInner, 0);
    EXPECT_EQ(window.clicks, 1);
}

// command() reaches the handler even though Button is disabled and hidden; user clicks are the
// ones that check state.
TEST_F(DialogTest, CommandReachesTheHandlerWhateverTheControlState) {
    dialog.enable(Button, false);
    dialog.showControl(Button, false);
    dialog.command(Button);
    ASSERT_EQ(dialog.events.size(), 1u);
    EXPECT_EQ(dialog.events[0].control, Button);
}

// Only four of these calls change anything. The repeated text, enabling an already enabled Edit,
// checking an already checked box and the repeated select 0 are silent.
TEST_F(DialogTest, ObserverHearsOnlyRealChanges) {
    dialog.setText(Edit, "same");
    dialog.setText(Edit, "same");
    dialog.enable(Edit, true);
    dialog.enable(Edit, false);
    dialog.check(Check, true);
    dialog.setItems(List, {"a"});
    dialog.select(List, 0);
    dialog.select(List, 0);
    const std::vector<std::pair<ControlId, Change>> expected{{Edit, Change::Text},
                                                             {Edit, Change::State},
                                                             {List, Change::Items},
                                                             {List, Change::Selection}};
    EXPECT_EQ(dialog.changes, expected);
    // setTitle and enableWindow are window-level changes, so they count in windowChanges and not
    // in changes.
    dialog.setTitle("New");
    dialog.enableWindow(false);
    EXPECT_EQ(dialog.windowChanges, 2);
    EXPECT_FALSE(dialog.windowEnabled());
}

// A window made smaller and a control moved keep their new places; the observer hears of each
// real change once.
TEST_F(DialogTest, WindowSizeAndControlPlacesChange) {
    // The template's rect stays the reference: resizing changes windowRect but leaves
    // layout().rect at the original height.
    const Rect window = dialog.layout().rect;
    EXPECT_EQ(dialog.windowRect().height, window.height);
    const Rect start = dialog.place(Button);
    EXPECT_EQ(dialog.state(Button).rect.y, start.y);
    dialog.resizeWindow(window.width, window.height - 20);
    EXPECT_EQ(dialog.windowRect().height, window.height - 20);
    EXPECT_EQ(dialog.windowChanges, 1);
    const Rect moved{start.x, start.y - 20, start.width, start.height};
    // Moving the button to the same place twice reports a single Place change.
    dialog.move(Button, moved);
    dialog.move(Button, moved);
    EXPECT_EQ(dialog.place(Button).y, start.y - 20);
    EXPECT_EQ(dialog.changes, (std::vector<std::pair<ControlId, Change>>{{Button, Change::Place}}));
    EXPECT_EQ(dialog.layout().rect.height, window.height);
}

// A second initialize() call does not run onInit again.
TEST_F(DialogTest, InitializeRunsOnce) {
    struct Counting : Dialog {
        using Dialog::Dialog;
        int runs = 0;
        void onInit() override { ++runs; }
    } counting(host, test::EveryKindLayout());
    counting.initialize();
    counting.initialize();
    EXPECT_EQ(counting.runs, 1);
    EXPECT_TRUE(counting.initialized());
}

// A worker thread steps the progress 500 times while this thread reads its state 500 times.
// waitIdle waits for the worker, so the position must be exactly 500 with range 0..1000 and step
// 1.
TEST_F(DialogTest, ControlsMayChangeFromAnotherThread) {
    dialog.setRange(Progress, 0, 1000);
    dialog.setStep(Progress, 1);
    host.startThread([this] {
        for (int i = 0; i < 500; ++i) {
            dialog.stepIt(Progress);
        }
    });
    for (int i = 0; i < 500; ++i) {
        // Assigning to std::ignore discards the copy of the state; only the concurrent read
        // matters.
        std::ignore = dialog.state(Progress);
    }
    host.waitIdle();
    EXPECT_EQ(dialog.pos(Progress), 500);
}

} // namespace
} // namespace tindrel
