// The real main window during a burn, driven through the window system: its close is refused
// while the run lasts, the run ends in SUCCESS, and a close after the run ends the window.
#include "BoxAnswerer.h"
#include "RunOutClock.h"
#include "device/sim/SimulatedCamera.h"
#include "qt/EventLoopWaiter.h"
#include "qt/QtHost.h"
#include "support/CallGate.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/TindrelApp.h"
#include "ui/main/TindrelDlg.h"
#include "ui/main/WindowMessages.h"
#include "ui/timing/TimingTableDlg.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace m = main_id;

// As the window manager's close: the platform window hands a close event to the window system
// interface, which delivers it as from outside.
void CloseThroughTheWindowSystem(QWidget& window) {
    window.windowHandle()->close();
    QCoreApplication::processEvents();
}

TEST(RunSafetyQtTest, TheCloseDuringABurnIsRefusedAndTheBurnEndsInSuccess) {
    QtHost host;
    CameraProfile profile;
    CameraImages images = BlankImages(profile);
    images.flash[0] = 0x12;
    SimulatedCamera camera(profile, std::move(images));
    TindrelModel model;
    CTindrelDlg dialog(host, model, camera, std::filesystem::temp_directory_path());
    host.createWindow(dialog);
    dialog.show(true);
    DialogWindow* window = host.windowOf(dialog);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // The run stops inside PROG, at its first write to the flash.
    test::CallGate gate([](const LibraryCall& call) {
        return call.function == "ReqToDriver" && !call.arguments.empty() &&
               call.arguments[0] == request::WriteSerialFlash;
    });
    camera.observeCalls(&gate);
    test::BoxAnswerer boxes;
    auto& answered = boxes.answered;

    auto* go = window->findChild<QPushButton*>(QStringLiteral("control-%1").arg(m::Go));
    ASSERT_NE(go, nullptr);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      go->mapTo(window, go->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.reached(); }, 60000));
    EXPECT_TRUE(model.runInProgress());

    CloseThroughTheWindowSystem(*window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answered.empty(); }, 60000));
    EXPECT_FALSE(dialog.ended());
    EXPECT_TRUE(window->isVisible());
    ASSERT_FALSE(answered.empty());
    EXPECT_EQ(answered.front().toStdString(), MessageOf(WindowMessage::BurnRunning).text);

    gate.release();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !model.runInProgress() && window->isEnabled(); }, 60000));
    camera.observeCalls(nullptr);
    host.finishThreads();
    boxes.stop();
    EXPECT_TRUE(dialog.text(m::ResultIndicator).starts_with("SUCCESS\n"))
        << dialog.text(m::ResultIndicator);
    EXPECT_EQ(camera.flash()[0], 0x12);

    CloseThroughTheWindowSystem(*window);
    EXPECT_TRUE(dialog.ended());
    EXPECT_FALSE(window->isVisible());
}

// The editor asked for at start-up opens once the main window has started, also on a camera whose
// every call takes its time (the posted command waits for the start-up's handler to end).
TEST(RunSafetyQtTest, TheTimingEditorOptionOpensTheEditorOnACameraThatTakesItsTime) {
    QtHost host;
    test::RunOutClock clock;
    EventLoopWaiter waiter(clock);
    CameraProfile profile;
    profile.timing = SimTiming::Realistic;
    SimulatedCamera camera(profile, BlankImages(profile), waiter);
    CTindrelApp app(host, camera, std::filesystem::temp_directory_path(), {.timingEditor = true});

    bool editorShown = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = dynamic_cast<DialogWindow*>(widget);
            if (window && window->isVisible() &&
                dynamic_cast<CTimingTableDlg*>(window->dialog()) != nullptr)
                editorShown = true;
        }
        if (editorShown && !app.mainWindow().ended())
            app.mainWindow().userClose();
    });
    probe.start(0);
    app.run();
    EXPECT_TRUE(editorShown);
}

} // namespace
} // namespace tindrel
