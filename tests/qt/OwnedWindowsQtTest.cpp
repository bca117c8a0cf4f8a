#include "device/sim/SimulatedCamera.h"
#include "qt/QtHost.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/TindrelApp.h"
#include "ui/timing/SettingsEditorIds.h"
#include "ui/timing/SubEditorIds.h"
#include "ui/timing/TimingTableIds.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Every window the program opens, opened from the main window as a user does and used once with
// input that comes through the window system, so that modality, ownership and focus are what a
// user gets while the main window runs modally.
namespace tindrel {
namespace {

namespace m = main_id;
namespace t = timing_id;
namespace c = config_id;

QWidget* Control(QWidget& window, ControlId id) {
    auto* widget = window.findChild<QWidget*>(QStringLiteral("control-%1").arg(id));
    EXPECT_NE(widget, nullptr) << window.windowTitle().toStdString() << ": control " << id;
    return widget;
}

// A press and release at a point of a widget, delivered to the window that holds it.
void ClickAt(QWidget& widget, QPoint at, bool twice = false) {
    QWidget* window = widget.window();
    ASSERT_NE(window->windowHandle(), nullptr);
    const QPoint inWindow = widget.mapTo(window, at);
    if (twice)
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    else
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
}

void Click(QWidget& widget) {
    ClickAt(widget, widget.rect().center());
}

void Type(QWidget& window, const std::string& text) {
    for (char key : text)
        QTest::keyClick(window.windowHandle(), key);
}

std::set<QWidget*> ShownWindows() {
    std::set<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown.insert(widget);
    return shown;
}

// The one window the action shows.
QWidget* Opens(const std::function<void()>& action) {
    const std::set<QWidget*> before = ShownWindows();
    action();
    QCoreApplication::processEvents();
    std::vector<QWidget*> opened;
    for (QWidget* widget : ShownWindows())
        if (!before.contains(widget))
            opened.push_back(widget);
    EXPECT_EQ(opened.size(), 1u);
    return opened.size() == 1 ? opened.front() : nullptr;
}

// The window belongs to its owner's window and is the one the user works in.
void ExpectOwnedAndInFront(QWidget& window, QWidget& owner) {
    SCOPED_TRACE(window.windowTitle().toStdString());
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->transientParent(), owner.windowHandle());
    EXPECT_EQ(window.parentWidget(), &owner);
    EXPECT_EQ(QGuiApplication::focusWindow(), window.windowHandle());
}

// Types into the first writable edit box in sight, or else changes the first check box or picks
// the first entry of the first list, and tells whether the window took it.
bool ChangeOneControl(QWidget& window) {
    const auto usable = [](QWidget* widget) {
        return widget->isVisible() && widget->isEnabled() &&
               widget->objectName().startsWith("control-");
    };
    for (auto* edit : window.findChildren<QLineEdit*>()) {
        if (!usable(edit) || edit->isReadOnly())
            continue;
        const QString was = edit->text();
        Click(*edit);
        QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        Type(window, was == "1" ? "2" : "1");
        return edit->text() != was;
    }
    for (auto* box : window.findChildren<QCheckBox*>()) {
        if (!usable(box))
            continue;
        const bool was = box->isChecked();
        Click(*box);
        return box->isChecked() != was;
    }
    for (auto* list : window.findChildren<QListWidget*>()) {
        if (!usable(list) || list->count() == 0 || list->currentRow() == 0)
            continue;
        ClickAt(*list->viewport(), list->visualItemRect(list->item(0)).center());
        return list->currentRow() == 0;
    }
    std::string controls;
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (widget->objectName().startsWith("control-"))
            controls += " " + widget->objectName().toStdString() + "/" +
                        widget->metaObject()->className() + (widget->isVisible() ? "" : "/hidden") +
                        (widget->isEnabled() ? "" : "/off");
    ADD_FAILURE() << window.windowTitle().toStdString() << ": nothing to change among" << controls;
    return false;
}

QTreeWidgetItem* FindItem(QTreeWidget& tree, const QString& text) {
    const QList<QTreeWidgetItem*> found =
        tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Answers every message box with a click on its first fitting button, through the box's window,
// and remembers what it met and whose they were.
class Answerer {
public:
    Answerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(0);
    }
    std::vector<QString> texts;
    std::vector<QPointer<QWidget>> owners;
    int unanswered = 0;

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == last_)
            return;
        QAbstractButton* button = nullptr;
        for (auto kind : {QMessageBox::Yes, QMessageBox::Ok})
            button = button != nullptr ? button : box->button(kind);
        if (button == nullptr)
            return;
        texts.push_back(box->text());
        owners.emplace_back(box->parentWidget());
        last_ = box;
        Click(*button);
        QCoreApplication::processEvents();
        if (QApplication::activeModalWidget() == box) {
            // It took no input: end it so that the test can report it.
            ++unanswered;
            box->reject();
        }
        last_ = nullptr;
    }

    QTimer timer_;
    QPointer<QWidget> last_;
};

// The program as `tindrel --timing-editor` starts it on a Fixed694 camera: the main window runs
// modally, the parameter editor opens from "Edit Parameter", the timing table editor builds a new
// document, opens the ASIC settings and XU editors and a config, and the config its two table
// editors. Each window belongs to the one that opened it, comes to the front, takes a click or a
// key, and closes with the main window.
TEST(OwnedWindowsQtTest, EveryOpenedWindowTakesInputWhileTheMainWindowWaits) {
    QtHost host;
    SimulatedCamera camera(CameraProfile{}, BlankImages(CameraProfile{}));
    CTindrelApp app(host, camera, std::filesystem::temp_directory_path(), StartOptions{true});
    Answerer answerer;
    std::vector<QPointer<QWidget>> opened;
    bool driven = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        DialogWindow* main = host.windowOf(app.mainWindow());
        const auto shown = ShownWindows();
        if (driven || main == nullptr || shown.size() < 2)
            return;
        driven = true;
        // However the driving ends, the main window's close box ends the program.
        const std::unique_ptr<QWindow, void (*)(QWindow*)> closer(
            main->windowHandle(), [](QWindow* window) { window->close(); });
        QWidget* timing = nullptr;
        for (QWidget* window : shown)
            timing = window->windowTitle() == "Timing Table" ? window : timing;
        ASSERT_NE(timing, nullptr);
        EXPECT_EQ(timing->windowHandle()->transientParent(), main->windowHandle());
        opened.emplace_back(timing);

        // The parameter editor: a click on its second page's tab.
        QWidget* editor = Opens([&] { Click(*Control(*main, m::AioEditParameter)); });
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle(), "Setting");
        ExpectOwnedAndInFront(*editor, *main);
        opened.emplace_back(editor);
        auto* tabs = editor->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_GT(tabs->count(), 1);
        ClickAt(*tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_TRUE(ChangeOneControl(*editor));

        // The timing table editor builds a new document from its buttons.
        for (ControlId id : {t::New, t::Yuy2Type, t::MjpgType})
            Click(*Control(*timing, id));
        Click(*Control(*timing, t::Preset));
        QTest::keyClick(QApplication::activePopupWidget() != nullptr
                            ? QApplication::activePopupWidget()->windowHandle()
                            : timing->windowHandle(),
                        Qt::Key_Return);
        for (ControlId id : {t::Next, t::Yuy2Position1, t::MjpgPosition1 + 1, t::FormatIndexOk})
            Click(*Control(*timing, id));
        auto* tree = static_cast<QTreeWidget*>(Control(*timing, t::Tree));
        QTreeWidgetItem* rate = FindItem(*tree, "30.0 fps (1)");
        ASSERT_NE(rate, nullptr) << "the new document has no frame rate";
        EXPECT_FALSE(answerer.texts.empty()) << "the question of New was not seen";

        for (ControlId button : {t::AsicSettings, t::XuEdit}) {
            QWidget* settings = Opens([&] { Click(*Control(*timing, button)); });
            ASSERT_NE(settings, nullptr);
            ExpectOwnedAndInFront(*settings, *timing);
            EXPECT_TRUE(ChangeOneControl(*settings)) << settings->windowTitle().toStdString();
            opened.emplace_back(settings);
        }
        QWidget* config = Opens([&] {
            tree->scrollToItem(rate);
            ClickAt(*tree->viewport(), tree->visualItemRect(rate).center(), true);
        });
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->windowTitle(), "Config 1");
        ExpectOwnedAndInFront(*config, *timing);
        opened.emplace_back(config);
        for (ControlId button : {c::EditInitialTable, c::EditFrameRateTable}) {
            QWidget* table = Opens([&] { Click(*Control(*config, button)); });
            ASSERT_NE(table, nullptr);
            ExpectOwnedAndInFront(*table, *config);
            // Add makes a table and shows its text.
            auto* list = qobject_cast<QComboBox*>(table->findChild<QComboBox*>());
            ASSERT_NE(list, nullptr);
            const int tables = list->count();
            Click(*Control(*table, table_id::Add));
            EXPECT_EQ(list->count(), tables + 1) << table->windowTitle().toStdString();
            auto* text = table->findChild<QPlainTextEdit*>();
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(text->isVisible()) << table->windowTitle().toStdString();
            opened.emplace_back(table);
        }
        EXPECT_TRUE(ChangeOneControl(*config));

        // The message boxes belong to the windows whose handlers asked.
        for (const QPointer<QWidget>& owner : answerer.owners)
            EXPECT_NE(owner.data(), nullptr);
    });
    driver.start(0);
    app.run();
    EXPECT_TRUE(driven);
    EXPECT_EQ(answerer.unanswered, 0);
    EXPECT_EQ(opened.size(), 7u);
    for (const QPointer<QWidget>& window : opened)
        EXPECT_TRUE(window.isNull() || !window->isVisible())
            << window->windowTitle().toStdString() << " outlived the main window";
}

} // namespace
} // namespace tindrel
