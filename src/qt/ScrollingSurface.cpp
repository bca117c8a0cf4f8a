/*
 * Puts a dialog's content on a fixed-size surface inside a frameless scroll area that fills the
 * window. The window can shrink to 80 pixels a side but never grow past the surface. A filter on
 * the viewport replaces Qt's own wheel scrolling with whole 60-pixel steps.
 */
#include "qt/ScrollingSurface.h"

#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace tindrel {

namespace {

constexpr int kStep = 60;
constexpr int kNotch = 120;
constexpr int kMinimumSide = 80;

// Wheel notches move whole steps of 60 pixels instead of the platform's line steps.
class WheelSteps : public QObject {
public:
    explicit WheelSteps(QScrollArea* area) : QObject(area), area_(area) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel)
            return false;
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        // When a wheel reports both axes, the vertical one wins.
        const bool vertical = delta.y() != 0;
        // angleDelta counts 120 per notch, and the integer division drops partial notches. A delta
        // under 120 gives 0, and that event is consumed without scrolling.
        const int notches = (vertical ? delta.y() : delta.x()) / kNotch;
        if (notches == 0)
            return true;
        // With the default of 3 wheel lines, one notch gives 3*1/3 = 1 step (60 pixels) and two
        // notches give 2 steps. With 1 line, one notch gives 0, raised to 1.
        const int steps = std::max(1, QApplication::wheelScrollLines() * std::abs(notches) / 3);
        QScrollBar* bar = vertical ? area_->verticalScrollBar() : area_->horizontalScrollBar();
        // A positive delta, the wheel turned away from the user, lowers the value and so scrolls
        // up or left. QScrollBar clamps the result to its range.
        bar->setValue(bar->value() - (notches > 0 ? 1 : -1) * steps * kStep);
        return true;
    }

private:
    QScrollArea* area_;
};

} // namespace

QWidget* AddScrollingSurface(QDialog& window, QSize size) {
    auto* area = new QScrollArea(&window);
    area->setFrameShape(QFrame::NoFrame);
    auto* surface = new QWidget;
    surface->setFixedSize(size);
    area->setWidget(surface);
    area->verticalScrollBar()->setSingleStep(kStep);
    area->horizontalScrollBar()->setSingleStep(kStep);
    // The filter sits on the viewport, which receives the wheel events, and is parented to the
    // area, so it is deleted with it.
    area->viewport()->installEventFilter(new WheelSteps(area));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    window.setMinimumSize(kMinimumSide, kMinimumSide);
    // There are no margins and no frame, so the largest window exactly shows the surface.
    window.setMaximumSize(size);
    window.resize(size);
    return surface;
}

} // namespace tindrel
