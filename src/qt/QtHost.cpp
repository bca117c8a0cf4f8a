/*
 * Carries out the dialog layer's host requests with Qt Widgets on the window thread. A request
 * from another thread is posted to handOver_, and the caller blocks on a future until the window
 * thread has run it. posted_ carries postToWindowThread's work and is held while the gate is busy.
 * Windows the host opens are tracked in windows_ through guarded pointers, and each box, file
 * dialog, menu or modal loop opens a Modal layer of the gate so the user can answer it while a
 * handler is busy.
 */
#include "qt/QtHost.h"

#include "dialog/DialogMessages.h"
#include "qt/FittedCaptions.h"
#include "qt/QtText.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QThread>
#include <future>
#include <map>
#include <memory>

namespace tindrel {

namespace {

// Icon::None, and any value outside the cases, gets no icon.
QMessageBox::Icon ToQtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Buttons::Ok, and any value outside the cases, gives a lone OK button.
QMessageBox::StandardButtons ToQtButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// exec() returns the standard button pressed; any other value, such as QMessageBox::Cancel,
// answers Cancel.
Answer FromQtButton(int button) {
    static const std::map<int, Answer> answers{{QMessageBox::Ok, Answer::Ok},
                                               {QMessageBox::Yes, Answer::Yes},
                                               {QMessageBox::No, Answer::No}};
    const auto found = answers.find(button);
    return found != answers.end() ? found->second : Answer::Cancel;
}

} // namespace

QtHost::QtHost(QString applicationName) : applicationName_(std::move(applicationName)) {
    // The gate reports when a handler starts or ends, so posted work waits until no handler runs.
    gate_.onBusyChanged([this](bool busy) { posted_.setHeld(busy); });
}

QtHost::~QtHost() {
    // Workers are finished first, since they may still ask for boxes on the window thread; then
    // each window still alive is deleted, while a window already gone leaves a null guarded
    // pointer whose delete does nothing.
    finishThreads();
    for (const QPointer<DialogWindow>& window : windows_) {
        delete window.data();
    }
}

void QtHost::finishThreads() {
    // A worker may still be waiting for a message box: keep the window thread answering until
    // every worker is done.
    while (workers_.running() > 0 && QCoreApplication::instance() != nullptr) {
        // Each finished worker posts an empty task to handOver_, which wakes this wait so
        // running() is checked again.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    workers_.joinAll();
}

void QtHost::showFailure(const std::string& what) {
    const Message failure = MessageOf(DialogMessage::HandlerFailed, {what});
    messageBox(nullptr, {failure.text, failure.caption, failure.icon, Buttons::Ok});
}

template <typename Result> Result QtHost::onWindowThread(const std::function<Result()>& task) {
    if (QThread::currentThread() == thread()) {
        return task();
    }
    // The worker waits on a future rather than on a blocking queued call, so that the hand-over
    // is a synchronisation the thread sanitizer can see.
    // The promise is shared so that it outlives the worker's return from get().
    auto answer = std::make_shared<std::promise<Result>>();
    std::future<Result> result = answer->get_future();
    // Capturing task by reference holds because the caller stays blocked in get() until the task
    // has run; an exception the task throws is stored and rethrown to the caller by get().
    handOver_.post([answer, &task] {
        try {
            answer->set_value(task());
        } catch (...) {
            answer->set_exception(std::current_exception());
        }
    });
    return result.get();
}

DialogWindow* QtHost::windowOf(const Dialog& dialog) const {
    for (const QPointer<DialogWindow>& window : windows_) {
        // Only a window built for the dialog itself counts here, not one showing it as a tab page.
        if (window && window->dialog() == &dialog) {
            return window.data();
        }
    }
    return nullptr;
}

DialogWindow* QtHost::windowShowing(const Dialog* dialog) const {
    if (dialog == nullptr) {
        return nullptr;
    }
    // A page of a tab sheet is shown by the window that holds the sheet.
    for (const QPointer<DialogWindow>& window : windows_) {
        if (window && window->shows(*dialog)) {
            return window.data();
        }
    }
    return nullptr;
}

QWidget* QtHost::ownerWindow(const Dialog* owner) const {
    if (DialogWindow* window = windowShowing(owner)) {
        return window;
    }
    // Without a known owner the box belongs to the window the user works in, so that it never
    // opens behind it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    // With no modal widget up this falls back to the active window, which may be null and leaves
    // the box without a parent.
    return QApplication::activeWindow();
}

Answer QtHost::messageBox(const Dialog* owner, const MessageBoxRequest& request) {
    return onWindowThread<Answer>([&] {
        // An empty caption falls back to the application's name.
        const QString caption =
            request.caption.empty() ? applicationName_ : ToQString(request.caption);
        QMessageBox box(ToQtIcon(request.icon), caption, ToQString(request.text),
                        ToQtButtons(request.buttons), ownerWindow(owner));
        KeepCaptionInView(box);
        // The Modal layer lets the user answer the box even while the asking handler holds the
        // gate busy; it is popped when exec() returns.
        const InputGate::Modal modal(gate_);
        return FromQtButton(box.exec());
    });
}

void QtHost::notify(const Dialog* owner, const MessageBoxRequest& request) {
    // The request is copied into the task, so the caller returns at once; the box is built later
    // on the window thread.
    handOver_.post([this, owner, request] {
        const QString caption =
            request.caption.empty() ? applicationName_ : ToQString(request.caption);
        auto* box = new QMessageBox(ToQtIcon(request.icon), caption, ToQString(request.text),
                                    QMessageBox::Ok, ownerWindow(owner));
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Modal to its window, as a message box is, but nobody waits for it.
        box->open();
    });
}

std::optional<std::filesystem::path> QtHost::fileDialog(const Dialog* owner,
                                                        const FileDialogRequest& request) {
    return onWindowThread<std::optional<std::filesystem::path>>(
        [&]() -> std::optional<std::filesystem::path> {
            QFileDialog dialog(ownerWindow(owner), ToQString(request.title));
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setNameFilters(ToNameFilters(request.filter));
            dialog.setDefaultSuffix(ToQString(request.defaultExtension));
            const bool save = request.mode == FileDialogMode::Save;
            dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            // Traced through both cases: opening always asks for an existing file, saving accepts
            // any name.
            const bool mustExist = !save || (request.flags & file_flag::FileMustExist) != 0;
            dialog.setFileMode(mustExist && !save ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
            // Overwriting asks for confirmation only when OverwritePrompt is set.
            dialog.setOption(QFileDialog::DontConfirmOverwrite,
                             (request.flags & file_flag::OverwritePrompt) == 0);
            if (!request.fileName.empty()) {
                dialog.selectFile(ToQString(request.fileName));
            }
            const InputGate::Modal modal(gate_);
            // A cancelled dialog, or one accepted with no file selected, gives no path; otherwise
            // the first selected file is returned.
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
                return std::nullopt;
            }
            return std::filesystem::path(FromQString(dialog.selectedFiles().front()));
        });
}

std::optional<int> QtHost::popupMenu(const Dialog& owner, const std::vector<MenuEntry>& entries) {
    return onWindowThread<std::optional<int>>([&]() -> std::optional<int> {
        QMenu menu(ownerWindow(&owner));
        std::map<QAction*, int> commands;
        for (const MenuEntry& entry : entries) {
            // An entry with empty text becomes a separator and has no command.
            if (entry.text.empty()) {
                menu.addSeparator();
                continue;
            }
            QAction* action = menu.addAction(ToQString(entry.text));
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
            action->setEnabled(entry.enabled);
            commands[action] = entry.command;
        }
        const InputGate::Modal modal(gate_);
        // exec() returns the triggered action, or null when the menu is dismissed; null, like any
        // action not in the map, gives no command.
        const auto chosen = commands.find(menu.exec(QCursor::pos()));
        return chosen != commands.end() ? std::optional<int>(chosen->second) : std::nullopt;
    });
}

// The initialisation is a handler like any other: it may wait for the camera.
void QtHost::createWindow(Dialog& dialog, const Dialog* owner) {
    // The window is parented to the window showing the owner, if any, and is in windows_ before
    // initialize runs, so boxes opened during initialization find it as their owner.
    windows_.emplace_back(new DialogWindow(dialog, false, gate_, windowShowing(owner)));
    const InputGate::Busy busy(gate_);
    dialog.initialize();
}

int QtHost::runModal(Dialog& dialog, const Dialog* owner) {
    DialogWindow window(dialog, true, gate_, owner != nullptr ? ownerWindow(owner) : nullptr);
    windows_.emplace_back(&window);
    dialog.show(true);
    {
        const InputGate::Busy busy(gate_);
        dialog.initialize();
    }
    // A dialog that ended during initialize skips the modal loop and returns its result at once.
    if (!dialog.ended()) {
        const InputGate::Modal modal(gate_);
        window.exec();
    }
    // Removed before the stack window is destroyed, so windows_ keeps no entry for it and the
    // destructor never deletes it.
    std::erase(windows_, QPointer<DialogWindow>(&window));
    return dialog.result();
}

void QtHost::startThread(std::function<void()> work) {
    workers_.start(std::move(work));
}

void QtHost::postToWindowThread(std::function<void()> task) {
    // Held while the gate is busy (see the constructor), then run in order.
    posted_.post(std::move(task));
}

} // namespace tindrel
