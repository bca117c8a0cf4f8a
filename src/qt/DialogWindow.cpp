/*
 * Shows a Dialog as a Qt dialog window and keeps the two in step both ways. Construction sizes the
 * window from the template in dialog units and builds one widget per template control. Each widget
 * is recorded as a Bound that ties dialog, control id and widget, plus a TreeWidgetMirror for
 * trees. Tab sheets build the Dialogs of their pages onto page surfaces the same way. Widget input
 * reaches a Dialog only through deliver, which marks the InputGate busy and turns a failure into a
 * message box. Changes that observed Dialogs report come back through the observer callbacks, are
 * moved onto the window's thread, and redraw only the control or window concerned.
 */
#include "qt/DialogWindow.h"

#include "common/Barrier.h"
#include "dialog/DialogMessages.h"
#include "qt/ControlWidgets.h"
#include "qt/FittedCaptions.h"
#include "qt/QtText.h"
#include "qt/ScrollingSurface.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <algorithm>

namespace tindrel {

// units_ is initialised from the window's font, so every size in this window follows that font's
// metrics.
DialogWindow::DialogWindow(Dialog& dialog, bool modal, InputGate& gate, QWidget* parent)
    : QDialog(parent), dialog_(&dialog), modal_(modal), gate_(gate), units_(font()) {
    const Rect& rect = dialog.layout().rect;
    const QSize size(units_.x(rect.width), units_.y(rect.height));
    // A scrolling dialog puts its controls on a surface of the template's size inside the window.
    // Otherwise the window itself is fixed to that size and holds the controls.
    if (dialog.layout().scrolls) {
        build(dialog, AddScrollingSurface(*this, size));
    } else {
        setFixedSize(size);
        build(dialog, this);
    }
    refreshWindow();
}

// Every observed Dialog, including those of tab pages, loses its observer here, so none can call
// into the destroyed window.
DialogWindow::~DialogWindow() {
    for (Dialog* dialog : observed_) {
        dialog->setObserver(nullptr);
    }
}

// Observing is done once per Dialog, so building a page again after a rebuild does not register it
// twice.
void DialogWindow::observe(Dialog& dialog) {
    if (!observes(&dialog)) {
        observed_.push_back(&dialog);
        dialog.setObserver(this);
    }
}

bool DialogWindow::observes(const Dialog* dialog) const {
    return std::find(observed_.begin(), observed_.end(), dialog) != observed_.end();
}

const DialogWindow::Bound* DialogWindow::find(const Dialog* dialog, ControlId id) const {
    const auto found = std::find_if(bound_.begin(), bound_.end(), [&](const Bound& bound) {
        return bound.dialog == dialog && bound.id == id;
    });
    return found != bound_.end() ? &*found : nullptr;
}

// Controls and their states are matched by position, so dialog.controls() must return one state
// per template control in template order.
void DialogWindow::build(Dialog& dialog, QWidget* surface) {
    observe(dialog);
    const std::vector<ControlState> states = dialog.controls();
    const std::vector<ControlTemplate>& controls = dialog.layout().controls;
    std::vector<QWidget*> behind;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& control = controls[i];
        QWidget* widget = CreateControlWidget(control, surface);
        widget->setObjectName(QStringLiteral("control-%1").arg(control.id));
        // Placement needs the widget, because a drop-down's height is taken from its size hint.
        widget->setGeometry(placeOf(control.kind, control.rect, widget));
        ApplyControlState(widget, states[i]);
        TreeWidgetMirror* mirror = nullptr;
        if (control.kind == ControlKind::Tree) {
            trees_.push_back(std::make_unique<TreeWidgetMirror>(static_cast<QTreeWidget*>(widget)));
            mirror = trees_.back().get();
            mirror->fill(states[i]);
        }
        // The Bound is recorded before the sheet's pages are built. Page controls therefore follow
        // their sheet in bound_.
        bound_.push_back({&dialog, control.id, widget, mirror});
        connectInput(dialog, control, widget);
        if (control.kind == ControlKind::GroupBox || control.kind == ControlKind::TabSheet) {
            behind.push_back(widget);
        }
        if (control.kind == ControlKind::TabSheet) {
            rebuildPages(dialog, control.id, static_cast<QTabWidget*>(widget));
        }
    }
    // Frames go behind the controls they frame, as in the template's z-order.
    std::for_each(behind.rbegin(), behind.rend(), [](QWidget* widget) { widget->lower(); });
}

// Converts the template rectangle to pixels and caps a drop-down's height at what the closed box
// needs.
QRect DialogWindow::placeOf(ControlKind kind, const Rect& rect, const QWidget* widget) const {
    QRect place = units_.toPixels(rect);
    if (kind == ControlKind::DropDown) {
        // The template's height includes the opened list.
        place.setHeight(std::min(place.height(), widget->sizeHint().height()));
    }
    return place;
}

void DialogWindow::connectInput(Dialog& dialog, const ControlTemplate& control, QWidget* widget) {
    Dialog* target = &dialog;
    const ControlId id = control.id;
    // Controls with the static id take no input and get no connections.
    if (id == kStaticId) {
        return;
    }
    // After a click or a tab change, the control is redrawn from the Dialog's state, so a change
    // the Dialog did not accept is undone on screen. The observes check skips this when the
    // handler destroyed the Dialog.
    auto settle = [this, target, id] {
        if (observes(target)) {
            refresh(*target, id, Change::State);
        }
    };
    // Push buttons, check boxes and radios all report as a click by id. Radios are not
    // auto-exclusive, so group rules come from the Dialog.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, target, id, settle] {
            deliver([&] { target->userClick(id); });
            settle();
        });
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // textEdited fires only for user edits, not for setText, so refreshes never echo back as
        // typing.
        connect(line, &QLineEdit::textEdited, this, [this, target, id](const QString& text) {
            deliver([&] { target->userType(id, FromQString(text)); });
        });
        // Edits, plain text editors, combo boxes and list widgets get this window as event filter,
        // so their focus changes reach the Dialog.
        line->installEventFilter(this);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(lines, &QPlainTextEdit::textChanged, this, [this, target, id, lines] {
            deliver([&] { target->userType(id, FromWidgetLines(lines->toPlainText())); });
        });
        lines->installEventFilter(this);
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        // activated fires only when the user picks an entry, not when the index is set in code.
        connect(box, &QComboBox::activated, this,
                [this, target, id](int index) { deliver([&] { target->userSelect(id, index); }); });
        box->installEventFilter(this);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->installEventFilter(this);
        connect(list, &QListWidget::currentRowChanged, this,
                [this, target, id](int row) { deliver([&] { target->userSelect(id, row); }); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, target, id] {
            deliver([&] { target->userEvent({EventKind::DoubleClick, id}); });
        });
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        connect(slider, &QSlider::valueChanged, this,
                [this, target, id](int value) { deliver([&] { target->userSelect(id, value); }); });
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        connect(tree, &QTreeWidget::itemClicked, this, [this, target, id](QTreeWidgetItem* item) {
            deliver([&] { target->userTreeEvent(id, EventKind::Click, TreeItemOf(item)); });
        });
        connect(tree, &QTreeWidget::itemDoubleClicked, this,
                [this, target, id](QTreeWidgetItem* item) {
                    deliver([&] {
                        target->userTreeEvent(id, EventKind::DoubleClick, TreeItemOf(item));
                    });
                });
        // A right click on empty space has no item and is dropped.
        connect(tree, &QTreeWidget::customContextMenuRequested, this,
                [this, target, id, tree](const QPoint& at) {
                    if (QTreeWidgetItem* item = tree->itemAt(at)) {
                        deliver([&] {
                            target->userTreeEvent(id, EventKind::RightClick, TreeItemOf(item));
                        });
                    }
                });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        connect(tabs, &QTabWidget::currentChanged, this, [this, target, id, settle](int index) {
            deliver([&] { target->userSelect(id, index); });
            settle();
        });
    }
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool in = event->type() == QEvent::FocusIn;
    if (in || event->type() == QEvent::FocusOut) {
        const auto found = std::find_if(bound_.begin(), bound_.end(), [&](const Bound& bound) {
            return bound.widget == watched;
        });
        if (found != bound_.end()) {
            // The Bound is copied before delivery, because a handler can change bound_ and leave
            // the iterator dangling.
            const Bound bound = *found;
            deliver([&] {
                bound.dialog->userEvent({in ? EventKind::FocusIn : EventKind::FocusOut, bound.id});
            });
        }
    }
    // The event goes on to the base class, so focus still moves normally.
    return QDialog::eventFilter(watched, event);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        // The template decides whether Escape closes the window; QDialog would always close it.
        deliver([this] {
            if (dialog_ != nullptr) {
                dialog_->userEscape();
            }
        });
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::rebuildPages(Dialog& dialog, ControlId id, QTabWidget* tabs) {
    // Every Bound for a widget inside the sheet is dropped before the pages are deleted, so no
    // entry is left pointing at a deleted widget. The sheet's own entry is kept.
    std::erase_if(bound_, [&](const Bound& bound) {
        return bound.widget != tabs && tabs->isAncestorOf(bound.widget);
    });
    // With signals blocked, removing and adding tabs sends no currentChanged, which would
    // otherwise be delivered as a user selection.
    const QSignalBlocker blocker(tabs);
    while (tabs->count() > 0) {
        QWidget* page = tabs->widget(0);
        tabs->removeTab(0);
        delete page;
    }
    const ControlState state = dialog.state(id);
    // One page is made per item text. pages must hold at least that many entries, and a null entry
    // gives an empty page.
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        auto* surface = new QWidget;
        if (Dialog* page = state.pages[i]) {
            build(*page, surface);
        }
        tabs->addTab(surface, ToQString(state.items[i]));
    }
    tabs->setCurrentIndex(state.selection);
    FitTabCaptions(*tabs);
}

// Redraws one control from its Dialog's state. Nothing happens when the control has no Bound, for
// example after its page was rebuilt.
void DialogWindow::refresh(Dialog& dialog, ControlId id, Change change) {
    const Bound* bound = find(&dialog, id);
    if (bound == nullptr) {
        return;
    }
    // Rebuilding the pages changes bound_, so the sheet's widget is taken first.
    QWidget* widget = bound->widget;
    TreeWidgetMirror* tree = bound->tree;
    if (change == Change::Pages) {
        rebuildPages(dialog, id, static_cast<QTabWidget*>(widget));
    }
    const ControlState state = dialog.shallowState(id);
    // The widget is moved only for a Place change. Other changes keep its geometry.
    if (change == Change::Place) {
        widget->setGeometry(placeOf(state.kind, state.rect, widget));
    }
    ApplyControlState(widget, state);
    if (tree != nullptr) {
        tree->select(state.selectedItem);
    }
}

void DialogWindow::refreshWindow() {
    if (dialog_ == nullptr) {
        return;
    }
    setWindowTitle(ToQString(dialog_->title()));
    if (!dialog_->layout().scrolls) {
        const Rect size = dialog_->windowRect();
        setFixedSize(units_.x(size.width), units_.y(size.height));
    }
    setEnabled(dialog_->windowEnabled());
    if (const Bound* focused = find(dialog_, dialog_->focus())) {
        focused->widget->setFocus();
    }
    // A modal window closes through done with the Dialog's result only once the Dialog has ended
    // while the window is shown. Its visibility is otherwise left to whoever runs it.
    if (modal_) {
        if (dialog_->ended() && isVisible()) {
            done(dialog_->result());
        }
        return;
    }
    // A non-modal window follows the Dialog's visible flag. It is raised and activated only on the
    // change from hidden to shown.
    const bool appearing = dialog_->visible() && !isVisible();
    setVisible(dialog_->visible());
    if (appearing) {
        // A window the user opens is the one to work in, also over a window it does not belong to.
        raise();
        activateWindow();
    }
}

// Closing is asked of the Dialog through userClose rather than done here. The window goes away
// only when the Dialog reacts.
void DialogWindow::reject() {
    deliver([this] {
        if (dialog_ != nullptr) {
            dialog_->userClose();
        }
    });
}

// Accepting, for example through Enter on the default button, is delivered as a command with the
// OK id.
void DialogWindow::accept() {
    deliver([this] {
        if (dialog_ != nullptr) {
            dialog_->command(kIdOk);
        }
    });
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The close box does nothing while a handler runs. A dialog that ends closes without coming
    // here.
    if (gate_.busy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The Busy guard covers both the input and any failure box, so the close box stays ignored until
// both are over. FailureOf runs the input and returns text only when it failed.
void DialogWindow::deliver(const std::function<void()>& input) {
    const InputGate::Busy busy(gate_);
    if (const auto failure = FailureOf(input))
        showFailure(failure->c_str());
}

void DialogWindow::showFailure(const char* what) {
    const Message failure = MessageOf(DialogMessage::HandlerFailed, {what});
    // The Modal guard marks the gate for as long as the message box is open.
    const InputGate::Modal modal(gate_);
    QMessageBox::critical(this, windowTitle(), ToQString(failure.text));
}

// Observer calls may come from any thread. On the window's thread the task runs at once; from
// another thread it is posted to changes_.
void DialogWindow::onWindowThread(std::function<void()> task) {
    if (QThread::currentThread() == thread()) {
        task();
    } else {
        changes_.post(std::move(task));
    }
}

void DialogWindow::controlChanged(Dialog& dialog, ControlId id, Change change) {
    Dialog* changed = &dialog;
    onWindowThread([this, changed, id, change] {
        // The check runs when the task runs, because a posted task can outlive the Dialog that
        // reported the change.
        if (observes(changed)) {
            refresh(*changed, id, change);
        }
    });
}

void DialogWindow::treeChanged(Dialog& dialog, ControlId id, const TreeChange& change) {
    Dialog* changed = &dialog;
    onWindowThread([this, changed, id, change] {
        if (!observes(changed)) {
            return;
        }
        // Only controls with a tree mirror take tree changes. Any other id is ignored.
        if (const Bound* bound = find(changed, id); bound != nullptr && bound->tree != nullptr) {
            bound->tree->apply(change);
        }
    });
}

void DialogWindow::windowChanged(Dialog&) {
    onWindowThread([this] { refreshWindow(); });
}

// Drops every entry of the destroyed Dialog. When it is the window's own Dialog, the window hides
// and deletes itself later instead of at once, since this call can arrive while the window's own
// code is still on the stack.
void DialogWindow::dialogDestroyed(Dialog& dialog) {
    std::erase(observed_, &dialog);
    std::erase_if(bound_, [&](const Bound& bound) { return bound.dialog == &dialog; });
    if (&dialog == dialog_) {
        dialog_ = nullptr;
        hide();
        deleteLater();
    }
}

} // namespace tindrel
