#pragma once

#include "dialog/DialogHost.h"
#include "dialog/WorkerThreads.h"
#include "qt/DialogWindow.h"
#include "qt/InputGate.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace tindrel {

// The Qt 6 Widgets host. Message boxes, file dialogs and menus asked for by a worker thread are
// shown on the window thread while the worker waits for the answer. Handlers run behind one input
// gate for all windows; the modal windows the host shows take input while they are up.
class QtHost : public QObject, public DialogHost {
public:
    explicit QtHost(QString applicationName = QStringLiteral("Tindrel"));
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // The window showing a dialog, while there is one.
    DialogWindow* windowOf(const Dialog& dialog) const;

    Answer messageBox(const Dialog* owner, const MessageBoxRequest& request) override;
    std::optional<std::filesystem::path> fileDialog(const Dialog* owner,
                                                    const FileDialogRequest& request) override;
    std::optional<int> popupMenu(const Dialog& owner,
                                 const std::vector<MenuEntry>& entries) override;
    using DialogHost::createWindow;
    using DialogHost::runModal;
    void createWindow(Dialog& dialog, const Dialog* owner) override;
    int runModal(Dialog& dialog, const Dialog* owner) override;
    void startThread(std::function<void()> work) override;
    void postToWindowThread(std::function<void()> task) override;

private:
    template <typename Result> Result onWindowThread(const std::function<Result()>& task);
    // The window showing the dialog or the page, if any.
    DialogWindow* windowShowing(const Dialog* dialog) const;
    QWidget* ownerWindow(const Dialog* owner) const;

    const QString applicationName_;
    InputGate gate_;
    std::vector<QPointer<DialogWindow>> windows_;
    // Each finished worker wakes the window thread, which may wait for the workers to end.
    WorkerThreads workers_{
        [](const std::string& what) { qCritical("a worker thread failed: %s", what.c_str()); },
        [this] {
            QMetaObject::invokeMethod(
                this, [] {}, Qt::QueuedConnection);
        }};
};

} // namespace tindrel
