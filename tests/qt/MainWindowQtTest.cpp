#include "device/sim/SimulatedCamera.h"
#include "qt/QtHost.h"
#include "ui/MainWindowIds.h"
#include "ui/TindrelDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace m = main_id;

template <typename Widget> Widget* Find(QWidget& window, ControlId id) {
    auto* widget = window.findChild<Widget*>(QStringLiteral("control-%1").arg(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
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

    const auto shot = std::filesystem::path(TINDREL_SCREENSHOT_DIR) / "main-window.png";
    std::filesystem::remove(shot);
    ASSERT_TRUE(window->grab().save(QString::fromStdString(shot.string())));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);

    QTest::mouseClick(Find<QRadioButton>(*window, m::SeparateMode), Qt::LeftButton);
    EXPECT_TRUE(dialog.separateSourcesMode());
    EXPECT_TRUE(Find<QRadioButton>(*window, m::RomFlash)->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(*window, m::RomFlash)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(*window, m::AioFlash)->isEnabled());
    dialog.show(false);
}

} // namespace
} // namespace tindrel
