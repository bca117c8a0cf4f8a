#include "device/sim/SimulatedCamera.h"
#include "qt/QtHost.h"
#include "ui/timing/ASICDlg.h"
#include "ui/timing/AsicSettingsLayout.h"
#include "ui/timing/SettingsEditorIds.h"
#include "ui/timing/XUDlg.h"

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace tindrel {
namespace {

namespace a = asic_id;
namespace x = xu_id;

QWidget* Widget(QWidget& window, ControlId id) {
    auto* widget = window.findChild<QWidget*>(QStringLiteral("control-%1").arg(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

// Every control in sight lies inside the window.
void ExpectInsideTheWindow(QWidget& window) {
    const QRect inside = window.rect();
    for (QWidget* widget : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!widget->objectName().startsWith("control-") || !widget->isVisibleTo(&window))
            continue;
        EXPECT_TRUE(inside.contains(widget->geometry()))
            << window.windowTitle().toStdString() << ": " << widget->objectName().toStdString();
    }
}

// The label ends left of its box, and its middle is on the box's line.
void ExpectBeside(QWidget& window, ControlId label, ControlId box) {
    const QRect l = Widget(window, label)->geometry();
    const QRect b = Widget(window, box)->geometry();
    EXPECT_LT(l.right(), b.left()) << label << " " << box;
    EXPECT_GE(l.center().y(), b.top()) << label << " " << box;
    EXPECT_LE(l.center().y(), b.bottom()) << label << " " << box;
}

void SavePicture(QWidget& window, const std::string& name) {
    const auto shot = std::filesystem::path(TINDREL_SCREENSHOT_DIR) / (name + ".png");
    std::filesystem::remove(shot);
    EXPECT_TRUE(window.grab().save(QString::fromStdString(shot.string())));
}

// The ASIC settings editor of a Fixed583 camera (every named setting in sight) and the XU editor
// after its first opening took the hidden rows' place away; pictures "asic-settings.png" and
// "xu-edit.png" land in the build folder.
TEST(SettingsEditorsQtTest, LabelsStandBesideTheirBoxesInsideTheWindows) {
    QtHost host;
    CameraProfile profile;
    profile.romVersion = {'5', '8', '3', 'R', '0', 0x01, 0x30, 0x05};
    SimulatedCamera camera(profile, BlankImages(profile));
    TimingTableDocument document(TimingBackend::Fixed583);
    document.LoadDefaults();
    CASICDlg asic(host, document, camera);
    CXUDlg xu(host, document);
    host.createWindow(asic);
    host.createWindow(xu);
    asic.showFromDocument();
    xu.showFromDocument();
    QCoreApplication::processEvents();

    DialogWindow* asicWindow = host.windowOf(asic);
    ASSERT_NE(asicWindow, nullptr);
    EXPECT_EQ(asicWindow->windowTitle(), "ASIC Settings & Sensor Initial Table Common Head/Tail");
    for (const LabelledBox& pair : AsicSettingBoxes()) {
        EXPECT_TRUE(Widget(*asicWindow, pair.box)->isVisible()) << pair.box;
        ExpectBeside(*asicWindow, pair.label, pair.box);
    }
    ExpectInsideTheWindow(*asicWindow);
    SavePicture(*asicWindow, "asic-settings");

    DialogWindow* xuWindow = host.windowOf(xu);
    ASSERT_NE(xuWindow, nullptr);
    EXPECT_EQ(xuWindow->windowTitle(), "XU Edit");
    for (std::size_t row = 0; row < 2; ++row) {
        ExpectBeside(*xuWindow, x::Enable(row), x::Guid(row));
        ExpectBeside(*xuWindow, x::Guid(row), x::Control(row, 0));
    }
    EXPECT_FALSE(Widget(*xuWindow, x::Enable(2))->isVisible());
    // The window ends just below Save, which sits below row 2.
    const QRect save = Widget(*xuWindow, x::Save)->geometry();
    EXPECT_GT(save.top(), Widget(*xuWindow, x::Guid(1))->geometry().bottom());
    EXPECT_LT(xuWindow->height() - save.bottom(), save.height());
    ExpectInsideTheWindow(*xuWindow);
    SavePicture(*xuWindow, "xu-edit");
    asic.hide();
    xu.hide();
}

} // namespace
} // namespace tindrel
