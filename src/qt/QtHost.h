#pragma once

#include "dialog/DialogHost.h"
#include "dialog/WorkerThreads.h"
#include "qt/DialogWindow.h"
#include "qt/InputGate.h"
#include "qt/WindowThreadQueue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace tindrel {

// The Qt 6 Widgets host. Message boxes, file dialogs and menus asked for by a worker thread are
// shown on the window thread while the worker waits for the answer. Handlers run behind one input
// gate for all windows; the modal windows the host shows take input while they are up. Work posted
// to the window thread waits while a handler runs and then runs in order, as input does; what it
// throws is shown in an error box and the program goes on.
class QtHost : public QObject, public DialogHost {
public:
    explicit QtHost(QString applicationName = QStringLiteral("Tindrel"));
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // The window showing a dialog, while there is one.
    DialogWindow* windowOf(const Dialog& dialog) const;

    Answer messageBox(const Dialog* owner, const MessageBoxRequest& request) override;
    void notify(const Dialog* owner, const MessageBoxRequest& request) override;
    std::optional<std::filesystem::path> fileDialog(const Dialog* owner,
                                                    const FileDialogRequest& request) override;
    std::optional<int> popupMenu(const Dialog& owner,
                                 const std::vector<MenuEntry>& entries) override;
    using DialogHost::createWindow;
    using DialogHost::runModal;
    void createWindow(Dialog& dialog, const Dialog* owner) override;
    int runModal(Dialog& dialog, const Dialog* owner) override;
    void startThread(std::function<void()> work) override;
    void finishThreads() override;
    // The worker threads not joined yet.
    std::size_t heldThreads() const { return workers_.held(); }
    void postToWindowThread(std::function<void()> task) override;

private:
    template <typename Result> Result onWindowThread(const std::function<Result()>& task);
    // The window showing the dialog or the page, if any.
    DialogWindow* windowShowing(const Dialog* dialog) const;
    QWidget* ownerWindow(const Dialog* owner) const;
    void showFailure(const std::string& what);

    const QString applicationName_;
    InputGate gate_;
    std::vector<QPointer<DialogWindow>> windows_;
    // The workers' requests and notices: run at once, also while a handler waits.
    WindowThreadQueue handOver_{[this](const std::string& what) { showFailure(what); }};
    // postToWindowThread's work: held while a handler runs.
    WindowThreadQueue posted_{[this](const std::string& what) { showFailure(what); }};
    // Each finished worker wakes the window thread, which may wait for the workers to end.
    WorkerThreads workers_{
        [](const std::string& what) { qCritical("a worker thread failed: %s", what.c_str()); },
        [this] { handOver_.post([] {}); }};
};

} // namespace tindrel
