#pragma once

#include "dialog/Dialog.h"
#include "qt/DialogUnits.h"

#include <QDialog>
#include <vector>

class QTabWidget;

namespace tindrel {

// The real window of a dialog: a widget per control placed from the template, kept in step with
// the dialog's state (changes from worker threads are carried over to the window thread), and
// user input handed back to the dialog as events.
class DialogWindow : public QDialog, private DialogObserver {
public:
    DialogWindow(Dialog& dialog, bool modal, QWidget* parent = nullptr);
    ~DialogWindow() override;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    Dialog* dialog() const { return dialog_; }

protected:
    void reject() override;
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bound {
        Dialog* dialog;
        ControlId id;
        QWidget* widget;
    };

    void build(Dialog& dialog, QWidget* surface);
    void connectInput(Dialog& dialog, const ControlTemplate& control, QWidget* widget);
    void refresh(Dialog& dialog, ControlId id, Change change);
    void refreshWindow();
    void rebuildPages(Dialog& dialog, ControlId id, QTabWidget* tabs);
    void observe(Dialog& dialog);
    bool observes(const Dialog* dialog) const;
    const Bound* find(const Dialog* dialog, ControlId id) const;
    void onWindowThread(std::function<void()> task);

    void controlChanged(Dialog& dialog, ControlId id, Change change) override;
    void windowChanged(Dialog& dialog) override;
    void dialogDestroyed(Dialog& dialog) override;

    Dialog* dialog_;
    const bool modal_;
    const DialogUnits units_;
    std::vector<Bound> bound_;
    std::vector<Dialog*> observed_;
};

} // namespace tindrel
