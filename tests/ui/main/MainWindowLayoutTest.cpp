#include "ui/main/MainWindowLayout.h"

#include "device/sim/SimulatedCamera.h"
#include "dialog/ScriptedHost.h"
#include "ui/params/SetParamDialog.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The controls a user sees never cover each other (group boxes frame them; connector bars may
// meet) and stay inside the window. With everyControl the controls hidden at the start count
// too, as the window shows them later.
void ExpectTidy(const DialogTemplate& layout, bool everyControl) {
    const Rect window{0, 0, layout.rect.width, layout.rect.height};
    std::vector<const ControlTemplate*> visible;
    for (const auto& control : layout.controls) {
        if (!everyControl && (control.style & style::Hidden) != 0)
            continue;
        EXPECT_TRUE(inside(control.rect, window))
            << layout.title << ": " << control.id << " \"" << control.caption << "\"";
        if (control.kind != ControlKind::GroupBox)
            visible.push_back(&control);
    }
    for (std::size_t i = 0; i < visible.size(); ++i) {
        for (std::size_t j = i + 1; j < visible.size(); ++j) {
            const bool bothBars =
                visible[i]->kind == ControlKind::Bar && visible[j]->kind == ControlKind::Bar;
            EXPECT_FALSE(!bothBars && overlap(visible[i]->rect, visible[j]->rect))
                << layout.title << ": " << visible[i]->id << " \"" << visible[i]->caption
                << "\" and " << visible[j]->id << " \"" << visible[j]->caption << "\"";
        }
    }
}

TEST(MainWindowLayout, VisibleControlsNeitherOverlapNorLeaveTheWindow) {
    ExpectTidy(MainWindowLayout(), false);
}

// The editor's window keeps its hidden controls out of sight; every page fits the sheet's page
// area without scrolling, its frames included, whatever it shows later.
TEST(MainWindowLayout, ParameterEditorPagesFitTheSheet) {
    const DialogTemplate& window = SetParamDialogTemplate();
    ExpectTidy(window, false);
    Rect sheet{};
    for (const auto& control : window.controls) {
        if (control.id == SetParamDialog::kSheet)
            sheet = control.rect;
    }
    // The tabs take the sheet's top 20 units and its border 2 on each side.
    EXPECT_LE(kPageArea.width, sheet.width - 4);
    EXPECT_LE(kPageArea.height, sheet.height - 22);

    ScriptedHost host;
    TindrelModel model;
    SimulatedCamera camera(CameraProfile{}, BlankImages(CameraProfile{}));
    SetParamDialog editor(host, model, camera);
    for (PageKind kind : {PageKind::DevCap, PageKind::DevStrng, PageKind::VideoControlInfo,
                          PageKind::Param, PageKind::Param2, PageKind::Param3,
                          PageKind::DescriptorParam, PageKind::DevCap2, PageKind::Param4}) {
        const DialogTemplate& page = editor.page(kind).layout();
        EXPECT_EQ(page.rect.width, kPageArea.width) << page.title;
        EXPECT_EQ(page.rect.height, kPageArea.height) << page.title;
        ExpectTidy(page, true);
    }
}

} // namespace
} // namespace tindrel
