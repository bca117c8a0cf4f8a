#pragma once

#include <QSize>

class QDialog;
class QWidget;

namespace tindrel {

// The surface of a window that may be made smaller than its template: it keeps the template's
// size inside a scroll area that fills the window. Arrow clicks move 60 pixels, page clicks one
// visible page, and a wheel notch (wheel lines x notches / 3) steps of 60 pixels, at least one.
QWidget* AddScrollingSurface(QDialog& window, QSize size);

} // namespace tindrel
