#pragma once

#include "qt/DialogWindow.h"

#include <QApplication>
#include <QWidget>

namespace tindrel::test {

// A window of the application showing a dialog of kind T, found as a user finds it among the
// windows on the screen; nothing while none shows one.
template <class T> DialogWindow* WindowShowing() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<DialogWindow*>(widget);
        if (window != nullptr && dynamic_cast<T*>(window->dialog()) != nullptr)
            return window;
    }
    return nullptr;
}

// The dialog the window shows, as its kind.
template <class T> T& DialogOf(DialogWindow& window) {
    return dynamic_cast<T&>(*window.dialog());
}

} // namespace tindrel::test
