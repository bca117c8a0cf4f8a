#include "qt/InputGate.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <algorithm>
#include <array>

namespace tindrel {
namespace {

// What a user does to a window; paints, timers and posted work are not in it.
constexpr std::array kUserInput = {
    QEvent::MouseButtonPress,
    QEvent::MouseButtonRelease,
    QEvent::MouseButtonDblClick,
    QEvent::MouseMove,
    QEvent::NonClientAreaMouseButtonPress,
    QEvent::NonClientAreaMouseButtonRelease,
    QEvent::NonClientAreaMouseButtonDblClick,
    QEvent::Wheel,
    QEvent::KeyPress,
    QEvent::KeyRelease,
    QEvent::ShortcutOverride,
    QEvent::Shortcut,
    QEvent::InputMethod,
    QEvent::ContextMenu,
    QEvent::TouchBegin,
    QEvent::TouchUpdate,
    QEvent::TouchEnd,
    QEvent::TabletPress,
    QEvent::TabletRelease,
};

// Only what comes from the window system is the user's. The close box is the windows' own business
// (DialogWindow): a dialog that ends closes itself with a close event that must pass.
bool isUserInput(const QEvent& event) {
    return event.spontaneous() &&
           std::find(kUserInput.begin(), kUserInput.end(), event.type()) != kUserInput.end();
}

} // namespace

void InputGate::push(bool busy) {
    const bool wasBusy = this->busy();
    if (layers_.empty()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    layers_.push_back(busy);
    follow(wasBusy);
}

void InputGate::pop() {
    const bool wasBusy = busy();
    layers_.pop_back();
    if (layers_.empty()) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    follow(wasBusy);
}

void InputGate::follow(bool wasBusy) {
    if (busy() == wasBusy) {
        return;
    }
    if (busy()) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QApplication::restoreOverrideCursor();
    }
    if (changed_) {
        changed_(busy());
    }
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (busy() && isUserInput(*event)) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tindrel
