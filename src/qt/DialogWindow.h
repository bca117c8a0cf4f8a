#pragma once

#include "dialog/Dialog.h"
#include "qt/DialogUnits.h"
#include "qt/InputGate.h"
#include "qt/TreeWidgetMirror.h"
#include "qt/WindowThreadQueue.h"

#include <QDialog>
#include <memory>
#include <vector>

class QTabWidget;

namespace tindrel {

// The real window of a dialog: a widget per control placed from the template, kept in step with
// the dialog's state (changes from worker threads are carried over to the window thread), and
// user input handed back to the dialog as events. The handlers the input starts run behind the
// gate: the windows paint but take no input until the handler returns.
class DialogWindow : public QDialog, private DialogObserver {
public:
    DialogWindow(Dialog& dialog, bool modal, InputGate& gate, QWidget* parent = nullptr);
    ~DialogWindow() override;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    Dialog* dialog() const { return dialog_; }
    // Whether the window shows the dialog, as its own or as a page of one of its tab sheets.
    bool shows(const Dialog& dialog) const { return observes(&dialog); }

protected:
    void reject() override;
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Bound {
        Dialog* dialog;
        ControlId id;
        QWidget* widget;
        // The tree widget's items, for a tree control.
        TreeWidgetMirror* tree = nullptr;
    };

    void build(Dialog& dialog, QWidget* surface);
    // A control's place in pixels; a drop-down list's height without its opened list.
    QRect placeOf(ControlKind kind, const Rect& rect, const QWidget* widget) const;
    void connectInput(Dialog& dialog, const ControlTemplate& control, QWidget* widget);
    void refresh(Dialog& dialog, ControlId id, Change change);
    void refreshWindow();
    void rebuildPages(Dialog& dialog, ControlId id, QTabWidget* tabs);
    void observe(Dialog& dialog);
    bool observes(const Dialog* dialog) const;
    const Bound* find(const Dialog* dialog, ControlId id) const;
    void onWindowThread(std::function<void()> task);
    // Hands user input to a dialog: the handler it starts runs behind the gate, and what the
    // input throws is shown in an error box.
    void deliver(const std::function<void()>& input);
    void showFailure(const char* what);

    void controlChanged(Dialog& dialog, ControlId id, Change change) override;
    void treeChanged(Dialog& dialog, ControlId id, const TreeChange& change) override;
    void windowChanged(Dialog& dialog) override;
    void dialogDestroyed(Dialog& dialog) override;

    Dialog* dialog_;
    const bool modal_;
    InputGate& gate_;
    const DialogUnits units_;
    std::vector<Bound> bound_;
    std::vector<std::unique_ptr<TreeWidgetMirror>> trees_;
    std::vector<Dialog*> observed_;
    // Changes made by worker threads, carried to the window thread.
    WindowThreadQueue changes_{
        [](const std::string& what) { qCritical("a window update failed: %s", what.c_str()); }};
};

} // namespace tindrel
