/*
 * Checks the static main window template. Every visible control must stay within the window's
 * width and height, and no two may overlap. Group boxes are excluded, and pairs of bars may meet.
 */
#include "ui/MainWindowLayout.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

// Rectangles are half-open, so edges that meet do not count. For example, a at x 0 with width 10
// and b at x 10 give 10 < 10, which is false, so there is no overlap.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The controls a user sees never cover each other (group boxes frame them; connector bars may
// meet) and stay inside the window.
TEST(MainWindowLayout, VisibleControlsNeitherOverlapNorLeaveTheWindow) {
    const DialogTemplate& layout = MainWindowLayout();
    std::vector<const ControlTemplate*> visible;
    for (const auto& control : layout.controls) {
        // Group boxes and hidden controls are skipped.
        if (control.kind != ControlKind::GroupBox && (control.style & style::Hidden) == 0)
            visible.push_back(&control);
    }
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const Rect& r = visible[i]->rect;
        // Only the right and bottom edges are checked against the window size.
        EXPECT_LE(r.x + r.width, layout.rect.width) << visible[i]->id;
        EXPECT_LE(r.y + r.height, layout.rect.height) << visible[i]->id;
        for (std::size_t j = i + 1; j < visible.size(); ++j) {
            const bool bothBars =
                visible[i]->kind == ControlKind::Bar && visible[j]->kind == ControlKind::Bar;
            EXPECT_FALSE(!bothBars && overlap(r, visible[j]->rect))
                << visible[i]->id << " \"" << visible[i]->caption << "\" and " << visible[j]->id
                << " \"" << visible[j]->caption << "\"";
        }
    }
}

} // namespace
} // namespace tindrel
