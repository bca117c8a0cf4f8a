#pragma once

class QAbstractButton;
class QMessageBox;
class QString;
class QTabWidget;

namespace tindrel {

// Captions that the template's place would cut: a push button's caption is wrapped at its spaces
// and, when the lines still do not fit, drawn in a smaller font; a tab sheet whose tabs do not
// fit side by side breaks its longest captions onto two lines. The dialog keeps the caption.
void SetFittedCaption(QAbstractButton& button, const QString& caption);
void FitTabCaptions(QTabWidget& tabs);
// A message box is at least as wide as its caption, so that a window manager's title bar shows it
// whole beside its buttons.
void KeepCaptionInView(QMessageBox& box);

} // namespace tindrel
