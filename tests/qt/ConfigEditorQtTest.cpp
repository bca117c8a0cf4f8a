/*
 * Builds the timing editor windows under the Qt host for two backends and walks the config editor,
 * the initial table editor and the frame rate table editor through their modes. After each step
 * ExpectTidy checks the visible layout, and FixedPitch checks the table text boxes. Shoot saves a
 * picture of each mode. Controls are found by the object name "control-" followed by their id,
 * which is what Shown and FixedPitch rely on.
 */
#include "qt/QtHost.h"
#include "ui/timing/SubEditorIds.h"
#include "ui/timing/TimingEditorWindowSet.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tindrel {
namespace {

namespace c = config_id;
namespace t = table_id;

// A settings editor with nothing to save: every check and save succeeds and showing does nothing.
// It is passed as both the asic and the xu editor.
class NoSettings : public SettingsEditor {
public:
    bool hasUnsavedChanges() const override { return false; }
    void clearUnsavedChanges() override {}
    bool save() override { return true; }
    bool ownCheck() override { return true; }
    void showFromDocument() override {}
    void hide() override {}
};

struct Placed {
    ControlId id;
    QWidget* widget;
    QRect rect; // in the window's coordinates
};

// The controls the window shows now, with their place in the window.
std::vector<Placed> Shown(QWidget& window) {
    std::vector<Placed> shown;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        // isVisibleTo also rejects a control whose own flag is set but whose parent inside the
        // window is hidden.
        if (!name.startsWith("control-") || !widget->isVisibleTo(&window))
            continue;
        // Mapping to the window's coordinates lets controls nested in different frames be compared
        // directly.
        const QPoint origin = widget->mapTo(&window, QPoint(0, 0));
        // mid(8) drops the 8-character "control-" prefix, so "control-12" gives id 12.
        shown.push_back({name.mid(8).toInt(), widget, QRect(origin, widget->size())});
    }
    return shown;
}

// The layout self-check: every control the window shows lies inside it, no two cover each other
// (frames hold controls), a label's text fits its width, and a label whose id is its box's minus
// one sits left of that box on the same line.
void ExpectTidy(QWidget& window, const std::string& what) {
    const std::vector<Placed> shown = Shown(window);
    ASSERT_FALSE(shown.empty()) << what;
    for (const Placed& control : shown) {
        EXPECT_TRUE(window.rect().contains(control.rect))
            << what << ": control " << control.id << " leaves the window";
        if (auto* label = qobject_cast<QLabel*>(control.widget)) {
            // The label's preferred width must fit the width it was given, or its text would be
            // clipped.
            EXPECT_LE(label->sizeHint().width(), control.rect.width())
                << what << ": label " << label->text().toStdString() << " is cut";
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            // Group boxes are skipped in the overlap check because they contain the controls they
            // frame.
            if (qobject_cast<QGroupBox*>(shown[i].widget) != nullptr ||
                qobject_cast<QGroupBox*>(shown[j].widget) != nullptr)
                continue;
            EXPECT_FALSE(shown[i].rect.intersects(shown[j].rect))
                << what << ": controls " << shown[i].id << " and " << shown[j].id << " overlap";
        }
    }
    for (const Placed& box : shown) {
        for (const Placed& label : shown) {
            // A label is paired with a box only when its id is exactly one below the box's, and
            // boxes with id kStaticId are never paired.
            if (label.id != box.id - 1 || qobject_cast<QLabel*>(label.widget) == nullptr ||
                box.id == static_cast<ControlId>(kStaticId))
                continue;
            EXPECT_LE(label.rect.right(), box.rect.left()) << what << ": label of " << box.id;
            // The two vertical centres may differ by at most 5 pixels to count as the same line.
            EXPECT_LT(std::abs(label.rect.center().y() - box.rect.center().y()), 6)
                << what << ": label of " << box.id;
        }
    }
}

void Shoot(QWidget& window, const std::string& name) {
    const auto shot = std::filesystem::path(TINDREL_SCREENSHOT_DIR) / (name + ".png");
    // Removing the old picture first means a failed save cannot leave a stale file that looks
    // current.
    std::filesystem::remove(shot);
    EXPECT_TRUE(window.grab().save(QString::fromStdString(shot.string())));
}

bool FixedPitch(QWidget& window, ControlId id) {
    auto* edit = window.findChild<QPlainTextEdit*>(QStringLiteral("control-%1").arg(id));
    // A missing edit is reported here and then counts as not fixed pitch.
    EXPECT_NE(edit, nullptr) << id;
    return edit != nullptr && QFontInfo(edit->font()).fixedPitch();
}

// A document with two configs and one table of each kind.
TimingTableDocument SmallDocument(TimingBackend backend) {
    TimingTableDocument document(backend);
    document.configCount = 2;
    document.initialTableCount = 1;
    document.frameRateTableCount = 1;
    // Config 0 is marked high speed, so the tree view shows a high-speed config first.
    document.configIsHighSpeed[0] = 1;
    document.config(1).initialTable = 1;
    document.config(1).frameRateTable = 1;
    // Two text lines with a CRLF break, used by the initial table editor's text box.
    document.table(TableKind::Initial).text = "0x00, 0x12, 0xff, 0x34,\r\n0xff, 0xff, 0xff, 0xff,";
    return document;
}

// The config editor and both table editors, in each of their modes, drawn by the Qt host: the
// pictures land in the build folder as "config-editor*.png", "initial-table-editor*.png" and
// "frame-rate-table-editor.png".
TEST(ConfigEditorQtTest, EveryModeOfTheThreeWindowsIsTidy) {
    for (TimingBackend backend : {TimingBackend::Fixed694, TimingBackend::Fixed583}) {
        // Fixed583 pictures get "-iq" in their names so the two backends do not overwrite each
        // other's pictures; the frame rate picture has no suffix.
        const std::string suffix = backend == TimingBackend::Fixed583 ? "-iq" : "";
        QtHost host;
        TimingTableDocument document = SmallDocument(backend);
        NoSettings asic;
        NoSettings xu;
        TimingEditorWindowSet windows(host, document, asic, xu);
        // The windows must exist before openConfig can show the config editor in a host window.
        windows.createWindows(nullptr);
        CConfigDlg& config = windows.configEditor();

        ConfigOpening opening;
        opening.config = 1;
        windows.openConfig(opening);
        DialogWindow* window = host.windowOf(config);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Config 1");
        ExpectTidy(*window, "config editor from the tree");
        Shoot(*window, "config-editor" + suffix);
        windows.browseConfigs();
        config.userSelect(c::List, 1);
        ExpectTidy(*window, "config editor browsing");
        Shoot(*window, "config-editor-browsing" + suffix);
        // Config 1 is switched to Full Speed, then the list moves away and back so the editor
        // shows the changed config.
        document.configIsHighSpeed[1] = 0;
        config.userSelect(c::List, 0);
        config.userSelect(c::List, 1);
        ExpectTidy(*window, "config editor, a Full Speed config");

        CInitTableDlg& initial = config.initialTableEditor();
        // Clicking the button opens the initial table editor, and selecting row 0 fills it before
        // the layout is checked.
        config.userClick(c::EditInitialTable);
        initial.userSelect(t::InitialList, 0);
        DialogWindow* initialWindow = host.windowOf(initial);
        ASSERT_NE(initialWindow, nullptr);
        ExpectTidy(*initialWindow, "initial table editor");
        EXPECT_TRUE(FixedPitch(*initialWindow, t::InitialText));
        if (backend == TimingBackend::Fixed583) {
            // Only the Fixed583 editor shows the IQ text box, so only that backend checks its
            // font.
            EXPECT_TRUE(FixedPitch(*initialWindow, t::IqText));
        }
        Shoot(*initialWindow, "initial-table-editor" + suffix);

        CFRTableDlg& frameRate = config.frameRateTableEditor();
        config.userClick(c::EditFrameRateTable);
        // Adding a table gives the frame rate editor a row to show.
        frameRate.userClick(t::Add);
        DialogWindow* frameRateWindow = host.windowOf(frameRate);
        ASSERT_NE(frameRateWindow, nullptr);
        ExpectTidy(*frameRateWindow, "frame rate table editor");
        EXPECT_TRUE(FixedPitch(*frameRateWindow, t::FrameRateText));
        Shoot(*frameRateWindow, "frame-rate-table-editor");
        // Hiding the config editor ends the pass before the host and windows of this backend are
        // destroyed.
        windows.hide(SubEditorKind::Config);
    }
}

} // namespace
} // namespace tindrel
