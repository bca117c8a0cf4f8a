#include "BoxAnswerer.h"
#include "RunOutClock.h"
#include "device/sim/SimulatedCamera.h"
#include "qt/EventLoopWaiter.h"
#include "qt/QtHost.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/TindrelDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace tindrel {
namespace {

namespace m = main_id;

template <typename Widget> Widget* Find(QWidget& window, ControlId id) {
    auto* widget = window.findChild<Widget*>(QStringLiteral("control-%1").arg(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

// Saves a picture of the window in the build folder: "main-window.png" at 96 DPI, with the DPI in
// the name at other scales (QT_SCALE_FACTOR=1.5 gives "main-window-144dpi.png").
void SaveScreenshot(QWidget& window, const std::string& name) {
    const int dpi = static_cast<int>(96 * window.devicePixelRatioF() + 0.5);
    const std::string file = name + (dpi == 96 ? "" : "-" + std::to_string(dpi) + "dpi") + ".png";
    const auto shot = std::filesystem::path(TINDREL_SCREENSHOT_DIR) / file;
    std::filesystem::remove(shot);
    ASSERT_TRUE(window.grab().save(QString::fromStdString(shot.string())));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

// The real main window on a Fixed694 camera, drawn by the Qt host.
TEST(MainWindowQtTest, WidgetsMirrorTheMainWindowAndAClickReachesIt) {
    QtHost host;
    SimulatedCamera camera(CameraProfile{}, BlankImages(CameraProfile{}));
    TindrelModel model;
    CTindrelDlg dialog(host, model, camera, std::filesystem::temp_directory_path());
    host.createWindow(dialog);
    dialog.show(true);
    DialogWindow* window = host.windowOf(dialog);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(window->windowTitle(), "ZELTO 694R0 v1");
    EXPECT_TRUE(Find<QRadioButton>(*window, m::AllInOneMode)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*window, m::AioFlash)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(*window, m::RomFlash)->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(*window, m::StepVerify)->isChecked());
    EXPECT_EQ(Find<QLineEdit>(*window, m::LoopCount)->text(), "1");
    EXPECT_EQ(Find<QLabel>(*window, m::VersionLabel)->text(), "UVC_Tindrel_v1.3.4.0.1(Release)");
    for (ControlId hidden :
         {m::SfType, m::RomDump, m::SaveParameters, m::ForceCpuRate, m::TimingTableEdit, m::Mxic}) {
        EXPECT_FALSE(Find<QWidget>(*window, hidden)->isVisibleTo(window)) << hidden;
    }
    EXPECT_TRUE(Find<QPushButton>(*window, m::Go)->isDefault());

    SaveScreenshot(*window, "main-window");

    QTest::mouseClick(Find<QRadioButton>(*window, m::SeparateMode), Qt::LeftButton);
    EXPECT_TRUE(model.view()->choices.separateSourcesMode);
    EXPECT_TRUE(Find<QRadioButton>(*window, m::RomFlash)->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(*window, m::RomFlash)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(*window, m::AioFlash)->isEnabled());
    dialog.show(false);
}

// GO on a Fixed694 camera: the worker burns it while the window stays drawn, its message box is
// answered on the window thread, and the window comes back with "SUCCESS"; the picture shows the
// window after the run.
TEST(MainWindowQtTest, GoBurnsTheCameraAndTheWindowShowsSuccess) {
    QtHost host;
    CameraProfile profile;
    CameraImages images = BlankImages(profile);
    images.flash[0] = 0x12;
    for (std::size_t slot = 1; slot <= 5; ++slot) {
        images.flash[0xC000 + 64 * slot] = 0x0A;
        images.flash[0xC000 + 64 * slot + 1] = 0x03;
    }
    SimulatedCamera camera(profile, std::move(images));
    TindrelModel model;
    CTindrelDlg dialog(host, model, camera, std::filesystem::temp_directory_path());
    host.createWindow(dialog);
    dialog.show(true);
    DialogWindow* window = host.windowOf(dialog);
    ASSERT_NE(window, nullptr);

    test::BoxAnswerer boxes;
    auto& answered = boxes.answered;
    QTest::mouseClick(Find<QPushButton>(*window, m::Go), Qt::LeftButton);
    // The run releases the model when it ends; the notice's box may come a little later.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !model.runInProgress() && !answered.empty(); }, 60000));
    boxes.stop();
    QCoreApplication::processEvents();

    EXPECT_EQ(answered, std::vector<QString>{"Parameters or Timing Table Is Empty!! The "
                                             "Descriptor Would Not Be Burned!!"});
    EXPECT_TRUE(dialog.text(m::ResultIndicator).starts_with("SUCCESS\n"));
    // Seen across the room: RESULT is painted green.
    const QColor result =
        Find<QPushButton>(*window, m::ResultIndicator)->palette().color(QPalette::Button);
    EXPECT_GT(result.green(), 2 * result.red()) << result.name().toStdString();
    EXPECT_TRUE(Find<QWidget>(*window, m::ResultIndicator)->isVisible());
    EXPECT_EQ(Find<QProgressBar>(*window, m::Progress)->value(), 68);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(*window, m::Go)->isEnabled());
    EXPECT_EQ(Find<QPushButton>(*window, m::Go)->text(), "GO");
    EXPECT_EQ(camera.flash()[0], 0x12);
    SaveScreenshot(*window, "main-window-after-burn");
    dialog.show(false);
}

// On a compact camera with an EEPROM the source radios read "EEPROM" beside "File:"; the picture
// shows how they sit.
TEST(MainWindowQtTest, EepromCaptionsOnTheMainWindow) {
    QtHost host;
    CameraProfile profile;
    profile.romVersion = {'6', '9', '4', 'R', '0', 2, 0, 0};
    profile.memory = MemoryKind::Eeprom;
    SimulatedCamera camera(profile, BlankImages(profile));
    TindrelModel model;
    CTindrelDlg dialog(host, model, camera, std::filesystem::temp_directory_path());
    host.createWindow(dialog);
    dialog.show(true);
    DialogWindow* window = host.windowOf(dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Find<QRadioButton>(*window, m::AioFlash)->text(), "EEPROM");
    SaveScreenshot(*window, "main-window-eeprom");
    dialog.show(false);
}

// Closing the main window ends the program, so a quick Escape must not close it; the close box
// still does.
TEST(MainWindowQtTest, EscapeLeavesTheMainWindowOpenAndTheCloseBoxClosesIt) {
    QtHost host;
    SimulatedCamera camera(CameraProfile{}, BlankImages(CameraProfile{}));
    TindrelModel model;
    CTindrelDlg dialog(host, model, camera, std::filesystem::temp_directory_path());
    host.createWindow(dialog);
    dialog.show(true);
    DialogWindow* window = host.windowOf(dialog);
    ASSERT_NE(window, nullptr);

    QTest::keyClick(window, Qt::Key_Escape);
    QTest::keyClick(Find<QLineEdit>(*window, m::LoopCount), Qt::Key_Escape);
    EXPECT_FALSE(dialog.ended());
    EXPECT_TRUE(window->isVisible());

    window->close();
    EXPECT_TRUE(dialog.ended());
    EXPECT_EQ(dialog.result(), kIdCancel);
    EXPECT_FALSE(window->isVisible());
}

// The captions a button showed when it was painted.
class PaintedCaptions : public QObject {
public:
    explicit PaintedCaptions(QAbstractButton* button) : button_(button) {
        button->installEventFilter(this);
    }
    std::vector<std::string> captions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && event->type() == QEvent::Paint &&
            (captions.empty() || captions.back() != button_->text().toStdString()))
            captions.push_back(button_->text().toStdString());
        return false;
    }

private:
    QAbstractButton* button_;
};

// An erase handler runs on the window thread and waits for a camera with realistic timing: the
// window still paints the captions the handler sets, shows the busy cursor, drops a click that
// comes meanwhile (also afterwards) and lets the user answer the handler's message box.
TEST(MainWindowQtTest, AHandlerWaitingForTheCameraPaintsButTakesNoInput) {
    const struct {
        ControlId button;
        const char* idle;
        std::vector<std::string> painted;
        const char* outcome;
    } cases[] = {
        {m::EraseSf, "Erase SF", {"Erase SF", "Verify..", "Erase SF"}, "SF Erase OK!"},
        {m::Mxic, "MXIC", {"MXIC", "Erase..", "Verify..", "MXIC"}, "MXIC Erase OK!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idle);
        QtHost host;
        test::RunOutClock clock;
        EventLoopWaiter waiter(clock);
        CameraProfile profile;
        profile.timing = SimTiming::Realistic;
        CameraImages images = BlankImages(profile);
        std::fill_n(images.flash.begin(), 0x1000, 0x5A);
        SimulatedCamera camera(profile, std::move(images), waiter);
        TindrelModel model;
        CTindrelDlg dialog(host, model, camera, std::filesystem::temp_directory_path());
        host.createWindow(dialog);
        dialog.show(true);
        dialog.showControl(c.button, true);
        dialog.check(m::AutoReset, false);
        DialogWindow* window = host.windowOf(dialog);
        ASSERT_NE(window, nullptr);
        auto* button = Find<QPushButton>(*window, c.button);
        auto* stepCheck = Find<QCheckBox>(*window, m::StepCheck);
        QCoreApplication::processEvents();
        const PaintedCaptions painted(button);
        button->repaint();

        bool intruded = false;
        bool busyCursor = false;
        std::vector<QString> answered;
        QTimer during;
        QObject::connect(&during, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                EXPECT_EQ(QApplication::overrideCursor(), nullptr);
                const bool again = !answered.empty() && answered.back() == box->text();
                answered.push_back(box->text());
                if (again) {
                    ADD_FAILURE() << "the message box took no click";
                    box->done(QMessageBox::Ok);
                } else {
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                }
            } else if (!intruded) {
                intruded = true;
                const QCursor* cursor = QApplication::overrideCursor();
                busyCursor = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
                QTest::mouseClick(stepCheck, Qt::LeftButton);
                QTest::keyClick(window, Qt::Key_Escape);
                // The close box, as the window system reports it.
                window->windowHandle()->close();
            }
        });
        during.start(0);
        QTest::mouseClick(button, Qt::LeftButton);
        during.stop();

        EXPECT_TRUE(intruded);
        EXPECT_TRUE(busyCursor);
        EXPECT_EQ(answered, std::vector<QString>{c.outcome});
        QCoreApplication::processEvents();
        EXPECT_EQ(painted.captions, c.painted);
        EXPECT_TRUE(dialog.isChecked(m::StepCheck));
        EXPECT_TRUE(stepCheck->isChecked());
        EXPECT_FALSE(dialog.ended());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(button->text(), c.idle);
        EXPECT_TRUE(std::all_of(camera.flash().begin(), camera.flash().end(),
                                [](std::uint8_t b) { return b == 0xFF; }));
        dialog.show(false);
    }
}

} // namespace
} // namespace tindrel
