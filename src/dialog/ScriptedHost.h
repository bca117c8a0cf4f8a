#pragma once

#include "dialog/Dialog.h"
#include "dialog/DialogHost.h"
#include "dialog/DialogObserver.h"
#include "dialog/WorkerThreads.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tindrel {

enum class AnswerKind { File, Cancel, Yes, No, Ok, Menu };

// A prepared reply for the next file dialog (File, Cancel), question (Yes, No, Ok, Cancel) or
// popup menu (Menu with the entry's text, Cancel).
struct QueuedAnswer {
    AnswerKind kind = AnswerKind::Ok;
    std::string text{};
};

struct RecordedMessage {
    std::string caption{};
    std::string text{};
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// The headless host: message boxes are recorded and answered from a queue, file dialogs and
// menus take queued answers, worker threads are real threads, and the window thread is whoever
// drives the host. A dialog box that finds no fitting answer gets Cancel (or No) and leaves a
// problem for the driver to report. With a verbose stream, every message box and every caption
// change is printed as it happens.
class ScriptedHost : public DialogHost, private DialogObserver {
public:
    explicit ScriptedHost(std::string applicationName = "Tindrel", std::ostream* verbose = nullptr);
    ~ScriptedHost() override;

    void queueAnswer(QueuedAnswer answer);
    std::size_t queuedAnswers() const;
    // The oldest message box not yet taken.
    std::optional<RecordedMessage> takeMessage();
    std::size_t pendingMessages() const;
    // The first problem met since the last call, such as a question nobody answered.
    std::optional<std::string> takeProblem();

    // The texts control id of dialog was given, oldest first, since the last call for it.
    std::vector<std::string> takeTexts(const Dialog& dialog, ControlId id);

    // Runs while a modal dialog is up; the dialog ends with Cancel if it is still open after.
    void setModalDriver(std::function<void(Dialog&)> driver);
    // Windows created or running modally, oldest first.
    std::vector<Dialog*> windows() const;

    // Runs the tasks posted to the window thread so far; a task that throws leaves a problem.
    void runPosted();
    // Runs posted tasks until no worker thread runs and nothing is left to run.
    void waitIdle();
    // The worker threads not joined yet.
    std::size_t heldThreads() const { return workers_.held(); }

    Answer messageBox(const Dialog* owner, const MessageBoxRequest& request) override;
    void notify(const Dialog* owner, const MessageBoxRequest& request) override;
    std::optional<std::filesystem::path> fileDialog(const Dialog* owner,
                                                    const FileDialogRequest& request) override;
    std::optional<int> popupMenu(const Dialog& owner,
                                 const std::vector<MenuEntry>& entries) override;
    using DialogHost::createWindow;
    using DialogHost::runModal;
    // Owners do not matter headless: every window takes the script's input.
    void createWindow(Dialog& dialog, const Dialog* owner) override;
    int runModal(Dialog& dialog, const Dialog* owner) override;
    void startThread(std::function<void()> work) override;
    void finishThreads() override { waitIdle(); }
    void postToWindowThread(std::function<void()> task) override;

private:
    void controlChanged(Dialog& dialog, ControlId id, Change change) override;
    void treeChanged(Dialog& dialog, ControlId id, const TreeChange& change) override;
    void windowChanged(Dialog& dialog) override;
    void dialogDestroyed(Dialog& dialog) override;

    void attach(Dialog& dialog);
    void detach(Dialog& dialog);
    std::optional<QueuedAnswer> takeAnswer();
    void problem(std::string text);
    void print(const std::string& line);

    const std::string applicationName_;
    std::ostream* const verbose_;
    std::function<void(Dialog&)> modalDriver_;

    mutable std::mutex mutex_;
    std::deque<QueuedAnswer> answers_;
    std::deque<RecordedMessage> messages_;
    std::optional<std::string> problem_;
    std::vector<Dialog*> windows_;
    std::vector<Dialog*> pages_;
    // Every text a control was given, until the driver takes them.
    std::map<std::pair<const Dialog*, ControlId>, std::vector<std::string>> texts_;
    std::deque<std::function<void()>> posted_;
    std::mutex printMutex_;
    // The title each window had when last printed, so that only changes are printed.
    std::map<const Dialog*, std::string> titles_;
    // Last, so that the workers are joined before anything they may report to goes away.
    WorkerThreads workers_{
        [this](const std::string& what) { problem("a worker thread failed: " + what); }, {}};
};

} // namespace tindrel
