#include "device/sim/SimulatedCamera.h"
#include "qt/QtHost.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/TindrelApp.h"
#include "ui/timing/TimingTableIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The parameter editor and the timing table editor as a user meets them on an X server with a
// window manager: the pointer is moved and clicked by xdotool, so the window manager's stacking,
// the window system's modality and the focus decide where each click lands.
namespace tindrel {
namespace {

namespace m = main_id;
namespace t = timing_id;

constexpr int kPatience = 10000;

// One application on the X server UnderXvfb.sh started, gone before the program's statics are.
class XcbEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[14] = "desktop_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new XcbEnvironment);

QWidget* Control(QWidget& window, ControlId id) {
    auto* widget = window.findChild<QWidget*>(QStringLiteral("control-%1").arg(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

// A real click at a point of the widget, then the events until the condition holds.
bool PointerClick(QWidget& widget, QPoint at, const std::function<bool()>& until) {
    const QPoint screen = widget.mapToGlobal(at);
    const int exit =
        QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(screen.x()),
                                      QString::number(screen.y()), "click", "1"});
    EXPECT_EQ(exit, 0) << "xdotool";
    return QTest::qWaitFor(until, kPatience);
}

bool PointerClick(QWidget& widget, const std::function<bool()>& until) {
    return PointerClick(widget, widget.rect().center(), until);
}

bool TypeKeys(const QString& text, const std::function<bool()>& until) {
    EXPECT_EQ(QProcess::execute("xdotool", {"type", "--delay", "20", text}), 0) << "xdotool";
    return QTest::qWaitFor(until, kPatience);
}

QWidget* ShownWindow(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == title)
            return widget;
    return nullptr;
}

TEST(RealPointer, TheParameterAndTimingEditorsTakeClicksOverTheWaitingMainWindow) {
    QtHost host;
    SimulatedCamera camera(CameraProfile{}, BlankImages(CameraProfile{}));
    CTindrelApp app(host, camera, std::filesystem::temp_directory_path(), StartOptions{true});
    bool driven = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* timing = ShownWindow("Timing Table");
        DialogWindow* main = host.windowOf(app.mainWindow());
        if (driven || timing == nullptr || main == nullptr)
            return;
        driven = true;
        driver.stop();
        // However the driving ends, the main window's close box ends the program.
        const std::unique_ptr<QWindow, void (*)(QWindow*)> closer(
            main->windowHandle(), [](QWindow* window) { window->close(); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main->windowHandle(), kPatience));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(timing->windowHandle(), kPatience));
        // The timing editor opens over the main window; the user moves it aside, as a user would
        // to reach the main window's buttons.
        timing->move(main->frameGeometry().right() + 10, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return timing->x() > main->frameGeometry().right(); },
                                    kPatience));

        // The parameter editor opens over the main window and takes a click on a tab, a click
        // into a box and the keys typed there; EXIT closes it.
        QWidget* editor = nullptr;
        EXPECT_TRUE(PointerClick(*Control(*main, m::AioEditParameter), [&] {
            editor = ShownWindow("Setting");
            return editor != nullptr && editor->windowHandle()->isExposed();
        })) << "the parameter editor did not open";
        ASSERT_NE(editor, nullptr);
        auto* tabs = editor->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        QTabBar* bar = tabs->tabBar();
        EXPECT_TRUE(PointerClick(*bar, bar->tabRect(1).center(), [&] {
            return tabs->currentIndex() == 1;
        })) << "the tab took no click";
        QLineEdit* box = nullptr;
        for (QLineEdit* each : tabs->currentWidget()->findChildren<QLineEdit*>())
            box = box == nullptr && each->isVisible() && !each->isReadOnly() ? each : box;
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(PointerClick(*box, [&] { return box->hasFocus(); })) << "no focus";
        box->selectAll();
        EXPECT_TRUE(TypeKeys("7", [&] { return box->text() == "7"; })) << "the box took no key";
        QPushButton* exit = nullptr;
        for (QPushButton* each : editor->findChildren<QPushButton*>())
            exit = each->text() == "EXIT" ? each : exit;
        ASSERT_NE(exit, nullptr);
        EXPECT_TRUE(PointerClick(*exit, [&] { return !editor->isVisible(); }))
            << "EXIT did not close the editor";

        // The timing table editor: New asks first, and its handler waits for the answer, so the
        // question is answered with a click from a timer while the handler waits; then the format
        // boxes it shows take a click.
        auto* yuy2 = qobject_cast<QCheckBox*>(Control(*timing, t::Yuy2Type));
        ASSERT_NE(yuy2, nullptr);
        bool asked = false;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (asked || question == nullptr || !question->windowHandle()->isExposed())
                return;
            asked = true;
            QAbstractButton* yes = question->button(QMessageBox::Yes);
            ASSERT_NE(yes, nullptr);
            EXPECT_TRUE(PointerClick(*yes, [&] { return !question->isVisible(); }))
                << "the question took no click";
        });
        answerer.start(0);
        EXPECT_TRUE(PointerClick(*Control(*timing, t::New), [&] { return yuy2->isVisible(); }))
            << "New did nothing";
        answerer.stop();
        EXPECT_TRUE(asked);
        ASSERT_TRUE(QTest::qWaitFor([&] { return yuy2->isVisible(); }, kPatience));
        const bool was = yuy2->isChecked();
        EXPECT_TRUE(PointerClick(*yuy2, [&] { return yuy2->isChecked() != was; }))
            << "the timing editor took no click";
    });
    driver.start(0);
    app.run();
    EXPECT_TRUE(driven);
}

} // namespace
} // namespace tindrel
