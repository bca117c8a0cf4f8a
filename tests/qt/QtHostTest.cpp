/*
 * Exercises the Qt host that turns Dialog objects into Qt windows. A dialog with every control
 * kind is checked for how its state shows in widgets and how clicks and keys come back to it.
 * Modal runs return their end code, worker threads ask message boxes that run on the window
 * thread, and windows go when their dialogs are destroyed. The text and dialog-unit helpers are
 * checked on filters, captions, line ends and sizes. One offscreen QApplication from a global test
 * environment serves every test, and message boxes are answered by zero-interval timers that poll
 * the active modal widget.
 */
#include "qt/QtHost.h"

#include "dialog/TestDialogs.h"
#include "qt/DialogUnits.h"
#include "qt/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace ids = test::ids;

// One application for the whole program, gone before the program's statics are.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The platform must be set before the QApplication is constructed, or it would not take
        // effect.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv for its whole life, which is why they are
        // members that outlive it rather than locals.
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    // Nine chars hold the eight letters and the terminating NUL; argv_ ends with the usual null
    // entry.
    char name_[9] = "qt_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Google Test takes ownership of the environment; the variable exists only so that registration
// runs during static initialisation.
[[maybe_unused]] const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The every-kind dialog with lists, a tree and a tab page filled in, recording what it hears.
class FilledDialog : public Dialog {
public:
    // page is a second dialog with its own layout, later put in as the "String" tab; applied
    // counts Button commands and chosen takes the List's text on each selection change.
    explicit FilledDialog(DialogHost& host)
        : Dialog(host, test::EveryKindLayout()), page(host, test::PageLayout(300, "String")) {
        onCommand(ids::Button, [this] { ++applied; });
        onEvent(EventKind::SelectionChanged, ids::List,
                [this](const Event&) { chosen = text(ids::List); });
    }

    // Fills what the first test checks: three List entries with the first selected, two Box
    // entries, progress at 50 of 0 to 200, a tree root with two children of which the second is
    // bold, and two tabs, the second holding page with its check 2001 on.
    void onInit() override {
        setItems(ids::List, {"Auto", "SST", "PMC"});
        select(ids::List, 0);
        setItems(ids::Box, {"one", "two"});
        setRange(ids::Progress, 0, 200);
        setPos(ids::Progress, 50);
        const TreeItemId root = insertTreeItem(ids::Tree, kNoTreeItem, "Timing Table");
        insertTreeItem(ids::Tree, root, "High Speed");
        setTreeItemBold(ids::Tree, insertTreeItem(ids::Tree, root, "Full Speed"), true);
        addTabPage(ids::Tabs, "Device Capabilities");
        addTabPage(ids::Tabs, "String", &page);
        page.check(2001, true);
    }

    Dialog page;
    int applied = 0;
    std::string chosen;
};

// Looks a control up by the "control-<id>" object name the host gives it; a miss is recorded as a
// failure and null is returned.
template <typename Widget> Widget* Find(QWidget& window, ControlId id) {
    auto* widget = window.findChild<Widget*>(QStringLiteral("control-%1").arg(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

// Each test gets a fresh host on the shared application.
class QtHostTest : public ::testing::Test {
protected:
    QtHost host;
};

TEST_F(QtHostTest, WindowMirrorsTheDialogAndSavesAScreenshot) {
    FilledDialog dialog(host);
    host.createWindow(dialog);
    dialog.show(true);
    DialogWindow* window = host.windowOf(dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Every Kind");

    EXPECT_TRUE(Find<QCheckBox>(*window, ids::Check)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*window, ids::RadioA)->isChecked());
    // isVisibleTo judges the control against its window, not against whether the window itself is
    // on screen.
    EXPECT_FALSE(Find<QPushButton>(*window, ids::Hidden)->isVisibleTo(window));
    EXPECT_FALSE(Find<QPushButton>(*window, ids::Other)->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(*window, ids::Go)->isDefault());
    EXPECT_EQ(Find<QPlainTextEdit>(*window, ids::Notes)->toPlainText(), "line 1\nline 2");
    EXPECT_TRUE(Find<QPlainTextEdit>(*window, ids::Notes)->isReadOnly());
    auto* list = Find<QComboBox>(*window, ids::List);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), "Auto");
    EXPECT_EQ(Find<QListWidget>(*window, ids::Box)->count(), 2);
    EXPECT_EQ(Find<QLabel>(*window, ids::Label)->text(), "Path");
    EXPECT_EQ(Find<QSlider>(*window, ids::Slider)->maximum(), 100);
    EXPECT_EQ(window->findChild<QGroupBox*>("control-" + QString::number(kStaticId))->title(),
              "Choices");
    auto* progress = Find<QProgressBar>(*window, ids::Progress);
    EXPECT_EQ(progress->maximum(), 200);
    EXPECT_EQ(progress->value(), 50);
    auto* tree = Find<QTreeWidget>(*window, ids::Tree);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_TRUE(tree->topLevelItem(0)->child(1)->font(0).bold());
    auto* tabs = Find<QTabWidget>(*window, ids::Tabs);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "String");
    auto* pageCheck = tabs->widget(1)->findChild<QCheckBox*>("control-2001");
    ASSERT_NE(pageCheck, nullptr);
    EXPECT_TRUE(pageCheck->isChecked());
    EXPECT_EQ(pageCheck->text(), "String");

    // Each of these Dialog calls is checked on its widget right after, so the host applies them to
    // the widgets before returning.
    dialog.setText(ids::Button, "Again");
    dialog.enable(ids::Other, true);
    dialog.showControl(ids::Hidden, true);
    dialog.check(ids::Check, false);
    dialog.page.setText(2002, "page text");
    dialog.setTitle("Changed");
    dialog.userSelect(ids::Slider, 30);
    dialog.addItem(ids::Box, "three");
    EXPECT_EQ(Find<QSlider>(*window, ids::Slider)->value(), 30);
    EXPECT_EQ(Find<QListWidget>(*window, ids::Box)->count(), 3);
    EXPECT_EQ(Find<QPushButton>(*window, ids::Button)->text(), "Again");
    EXPECT_TRUE(Find<QPushButton>(*window, ids::Other)->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(*window, ids::Hidden)->isVisibleTo(window));
    EXPECT_FALSE(Find<QCheckBox>(*window, ids::Check)->isChecked());
    EXPECT_EQ(tabs->widget(1)->findChild<QLineEdit*>("control-2002")->text(), "page text");
    EXPECT_EQ(window->windowTitle(), "Changed");

    const auto shot = std::filesystem::path(TINDREL_SCREENSHOT_DIR) / "every-kind.png";
    std::filesystem::remove(shot);
    ASSERT_TRUE(window->grab().save(QString::fromStdString(shot.string())));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);

    dialog.show(false);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(QtHostTest, UserInputReachesTheDialog) {
    FilledDialog dialog(host);
    host.createWindow(dialog);
    dialog.show(true);
    DialogWindow* window = host.windowOf(dialog);
    ASSERT_NE(window, nullptr);

    // The second click on the already checked RadioB must leave it checked, as radio buttons do
    // not toggle off.
    QTest::mouseClick(Find<QRadioButton>(*window, ids::RadioB), Qt::LeftButton);
    EXPECT_TRUE(dialog.isChecked(ids::RadioB));
    EXPECT_FALSE(dialog.isChecked(ids::RadioA));
    EXPECT_FALSE(Find<QRadioButton>(*window, ids::RadioA)->isChecked());
    QTest::mouseClick(Find<QRadioButton>(*window, ids::RadioB), Qt::LeftButton);
    EXPECT_TRUE(Find<QRadioButton>(*window, ids::RadioB)->isChecked());

    QTest::mouseClick(Find<QPushButton>(*window, ids::Button), Qt::LeftButton);
    EXPECT_EQ(dialog.applied, 1);

    auto* edit = Find<QLineEdit>(*window, ids::Edit);
    edit->setFocus();
    QTest::keyClicks(edit, "123456");
    // Six keys are typed but the dialog reads only the first four, so the edit holds at most four
    // characters.
    EXPECT_EQ(dialog.text(ids::Edit), "1234");

    auto* list = Find<QComboBox>(*window, ids::List);
    list->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand to reach the SelectionChanged handler; index 2 is "PMC".
    emit list->activated(2);
    EXPECT_EQ(dialog.chosen, "PMC");

    // Escape ends the dialog and hides its window.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(dialog.ended());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(QtHostTest, ModalDialogsReturnTheirEndCode) {
    FilledDialog dialog(host);
    // runModal blocks, so the Cancel click is queued to run once its event loop is turning.
    QTimer::singleShot(0, [&] {
        DialogWindow* window = host.windowOf(dialog);
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(Find<QPushButton>(*window, kIdCancel), Qt::LeftButton);
    });
    EXPECT_EQ(host.runModal(dialog), kIdCancel);
    // After the modal run the dialog has no window left.
    EXPECT_EQ(host.windowOf(dialog), nullptr);
}

TEST_F(QtHostTest, WorkerWaitsForItsMessageBoxOnTheWindowThread) {
    FilledDialog dialog(host);
    host.createWindow(dialog);
    dialog.show(true);
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(box->text(), "Go on?");
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            box->button(QMessageBox::Yes)->click();
        }
    });
    answerer.start(0);
    QEventLoop loop;
    // Starts at Cancel, so an unanswered box cannot pass as Yes.
    Answer answer = Answer::Cancel;
    // The worker's setText and setPos happen around a blocking messageBox; the label and progress
    // checks after the loop show they reached the widgets, and loop.exec returns only on the quit
    // the worker posts last.
    host.startThread([&] {
        dialog.setText(ids::Label, "working");
        answer = dialog.host().messageBox(&dialog, {"Go on?", "", Icon::Question, Buttons::YesNo});
        dialog.setPos(ids::Progress, 200);
        host.postToWindowThread([&] { loop.quit(); });
    });
    loop.exec();
    answerer.stop();
    EXPECT_EQ(answer, Answer::Yes);
    // The queued changes are applied before the posted quit, in order.
    DialogWindow* window = host.windowOf(dialog);
    EXPECT_EQ(Find<QLabel>(*window, ids::Label)->text(), "working");
    EXPECT_EQ(Find<QProgressBar>(*window, ids::Progress)->value(), 200);
}

TEST(QtHostEndTest, EndingHostAnswersWorkersStillAsking) {
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::No)->click();
        }
    });
    answerer.start(0);
    Answer answer = Answer::Cancel;
    {
        // The host leaves scope right after starting the worker, while it may still be asking;
        // whether the timer's click or the ending host answers, the result must be No.
        QtHost host;
        host.startThread([&] {
            answer = host.messageBox(nullptr, {"Last one?", "", Icon::Question, Buttons::YesNo});
        });
    }
    EXPECT_EQ(answer, Answer::No);
}

TEST_F(QtHostTest, WindowsCloseWithTheirDialogs) {
    auto dialog = std::make_unique<FilledDialog>(host);
    host.createWindow(*dialog);
    QPointer<DialogWindow> window = host.windowOf(*dialog);
    ASSERT_TRUE(window);
    dialog.reset();
    // The window is deleted through deferred deletion, so posted DeferredDelete events are
    // delivered before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

TEST(QtTextTest, FiltersBecomeNameFilters) {
    // Filters are description|pattern pairs; each extension gets its other-case twin, ";"
    // separates patterns, a description without parentheses gets the pattern list appended, and a
    // space before "|" is dropped. "*.*" has no twin, and an empty filter gives no entries.
    const std::vector<std::pair<const char*, QStringList>> cases{
        {"Binary Data (*.bin)|*.bin|All File (*.*)|*.*|",
         {"Binary Data (*.bin *.BIN)", "All File (*.*)"}},
        {"Source File (*.SRC) |*.SRC|", {"Source File (*.SRC *.src)"}},
        {"Tables|*.txt;*.tbl|", {"Tables (*.txt *.TXT *.tbl *.TBL)"}},
        {"", {}},
    };
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(ToNameFilters(filter), expected) << filter;
    }
}

TEST(QtTextTest, CaptionsAndLines) {
    // "&&" becomes "&", a single "&" before a letter is dropped, and a trailing "&" is kept.
    EXPECT_EQ(WithoutMnemonics("ASIC Settings && Sensor Init Table"),
              "ASIC Settings & Sensor Init Table");
    EXPECT_EQ(WithoutMnemonics("&New"), "New");
    EXPECT_EQ(WithoutMnemonics("Trailing&"), "Trailing&");
    EXPECT_EQ(ToWidgetLines("a\r\nb"), "a\nb");
    EXPECT_EQ(FromWidgetLines("a\nb"), "a\r\nb");
}

TEST(DialogUnitsTest, ScaleWithTheFont) {
    QFont small = QApplication::font();
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(20);
    const DialogUnits a(small);
    const DialogUnits b(large);
    EXPECT_GT(b.x(100), a.x(100));
    EXPECT_GT(b.y(100), a.y(100));
    // QRect's right() is left plus width minus one, so with {4, 8, 40, 16} right()+1 is
    // x(4+40)=x(44) and bottom()+1 is y(8+16)=y(24).
    const QRect rect = a.toPixels({4, 8, 40, 16});
    EXPECT_EQ(rect.right() + 1, a.x(44));
    EXPECT_EQ(rect.bottom() + 1, a.y(24));
}

} // namespace
} // namespace tindrel
