/*
 * Drives the timing-table editor end to end inside the real application, which is started with its
 * timing-editor option. One zero-interval timer keeps clicking Yes on whatever message box is
 * modal, so no question blocks the clicks. A second timer waits until the editor's window is
 * visible and then, once only, builds a new document, checks the tree it draws, saves a picture
 * and checks wheel scrolling in a shrunken window. It finishes by ending the main window with
 * Cancel, after which app.run() returns and the test checks that the driver really ran.
 */
#include "device/sim/SimulatedCamera.h"
#include "qt/QtHost.h"
#include "support/QtDialogWindows.h"
#include "ui/main/TindrelApp.h"
#include "ui/timing/TimingTableIds.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace t = timing_id;

// The lookup also filters by the Widget type, so a control of another class counts as missing; a
// miss records a failure without stopping the test and returns null.
template <typename Widget> Widget* Find(QWidget& window, ControlId id) {
    auto* widget = window.findChild<Widget*>(QStringLiteral("control-%1").arg(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

// The id must name a QAbstractButton; QTest clicks its centre, so the button reacts as to a user's
// click.
void Click(QWidget& window, ControlId id) {
    QTest::mouseClick(Find<QAbstractButton>(window, id), Qt::LeftButton);
}

// The program started as `tindrel --timing-editor` on a Fixed694 camera: the editor shows over
// the main window, builds a new document from its buttons and draws its tree; the picture lands
// in the build folder as "timing-editor.png".
TEST(TimingEditorQtTest, TimingEditorOptionShowsTheEditorOverTheMainWindow) {
    QtHost host;
    SimulatedCamera camera(CameraProfile{}, BlankImages(CameraProfile{}));
    // StartOptions{true} sets its first member, which here asks for the timing editor at start-up.
    CTindrelApp app(host, camera, std::filesystem::temp_directory_path(), StartOptions{true});
    // The cast assumes the main window is a CTindrelDlg; it is only needed for endDialog at the
    // end of the driver.
    auto& main = static_cast<CTindrelDlg&>(app.mainWindow());
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    answerer.start(0);
    // Set once the checks have run; the last expectation fails if run() returns without the editor
    // having been seen.
    bool checked = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        DialogWindow* window = test::WindowShowing<CTimingTableDlg>();
        // The driver fires on every pass of the event loop; this guard runs the checks once, and
        // only after the editor's window is shown.
        if (checked || window == nullptr || !window->isVisible())
            return;
        auto* editor = &test::DialogOf<CTimingTableDlg>(*window);
        checked = true;
        EXPECT_EQ(window->windowTitle(), "Timing Table");
        // New, both formats, the first preset, Next, one position for each format, then OK: the
        // clicks that build the document.
        Click(*window, t::New);
        Click(*window, t::Yuy2Type);
        Click(*window, t::MjpgType);
        EXPECT_EQ(Find<QCheckBox>(*window, t::MjpgType)->text(), "MJPG(Bypass)");
        editor->userSelect(t::Preset, 0);
        Click(*window, t::Next);
        Click(*window, t::Yuy2Position1);
        Click(*window, t::MjpgPosition1 + 1);
        Click(*window, t::FormatIndexOk);
        // Lets any work queued by the clicks run before the tree is read.
        QCoreApplication::processEvents();

        auto* tree = Find<QTreeWidget>(*window, t::Tree);
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        EXPECT_EQ(root->text(0), "Timing Table");
        ASSERT_EQ(root->childCount(), 2);
        QTreeWidgetItem* yuy2 = root->child(0)->child(0);
        EXPECT_EQ(yuy2->text(0), "YUY2");
        QTreeWidgetItem* vga = yuy2->child(0)->child(0);
        EXPECT_EQ(vga->child(0)->text(0), "30.0 fps (1)");
        EXPECT_TRUE(vga->isExpanded());
        // A later change touches its item only: a collapsed branch stays collapsed.
        QTreeWidgetItem* mjpg = root->child(0)->child(1);
        mjpg->setExpanded(false);
        // The later change: the checks after it show the tree is updated in place, with the same
        // root item and the collapsed MJPG branch left collapsed.
        editor->configSaved(1);
        QCoreApplication::processEvents();
        EXPECT_FALSE(mjpg->isExpanded());
        EXPECT_EQ(tree->topLevelItem(0), root);

        const auto shot = std::filesystem::path(TINDREL_SCREENSHOT_DIR) / "timing-editor.png";
        // Removed first, so a picture left by an earlier run cannot pass for this one.
        std::filesystem::remove(shot);
        EXPECT_TRUE(window->grab().save(QString::fromStdString(shot.string())));

        // Made smaller than its template, the window scrolls: a wheel notch is one step of 60
        // pixels (three wheel lines).
        auto* area = window->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        const QSize full = window->size();
        // Half the size leaves the content taller than the view, so the scroll range becomes
        // positive.
        window->resize(full / 2);
        QCoreApplication::processEvents();
        QScrollBar* bar = area->verticalScrollBar();
        EXPECT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->singleStep(), 60);
        // An angle delta of -120 is one notch downwards; the event goes to the viewport, as a real
        // wheel's would.
        QWheelEvent wheel(QPointF(10, 10), window->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        // With the usual 3 wheel lines: 60 × max(1, 3/3) = 60; with 1 line, 1/3 is 0 and max keeps
        // one step of 60.
        EXPECT_EQ(bar->value(), 60 * std::max(1, QApplication::wheelScrollLines() / 3));
        window->resize(full);
        main.endDialog(kIdCancel);
    });
    driver.start(0);
    app.run();
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace tindrel
