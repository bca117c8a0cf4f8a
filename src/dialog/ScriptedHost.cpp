/*
 * Implements the host calls by taking prepared answers from a queue and by recording message
 * boxes, control texts and the first problem under one mutex, while printing uses a separate
 * mutex. Dialogs report to the host through the private observer side: attach registers a window
 * and sets the observer, pages of a tab sheet are picked up when the sheet reports Pages, and
 * dialogDestroyed drops everything keyed by that dialog. Work posted to the window thread waits in
 * a queue until the driver calls runPosted or waitIdle. waitIdle also waits for the worker threads
 * and joins them.
 */
#include "dialog/ScriptedHost.h"

#include "dialog/Quote.h"

#include <algorithm>
#include <exception>

namespace tindrel {

namespace {

// Which answer kinds a button set can produce; a button value outside the four gives false.
bool Offers(Buttons buttons, AnswerKind kind) {
    switch (buttons) {
    case Buttons::Ok:
        return kind == AnswerKind::Ok;
    case Buttons::OkCancel:
        return kind == AnswerKind::Ok || kind == AnswerKind::Cancel;
    case Buttons::YesNo:
        return kind == AnswerKind::Yes || kind == AnswerKind::No;
    case Buttons::YesNoCancel:
        return kind == AnswerKind::Yes || kind == AnswerKind::No || kind == AnswerKind::Cancel;
    }
    return false;
}

// File and Menu fall to Cancel, but callers pass only kinds that Offers accepted.
Answer ToAnswer(AnswerKind kind) {
    switch (kind) {
    case AnswerKind::Yes:
        return Answer::Yes;
    case AnswerKind::No:
        return Answer::No;
    case AnswerKind::Ok:
        return Answer::Ok;
    default:
        return Answer::Cancel;
    }
}

const char* AnswerName(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return "ok";
    case Answer::Cancel:
        return "cancel";
    case Answer::Yes:
        return "yes";
    case Answer::No:
        return "no";
    }
    return "";
}

// Every '&' is removed, so "&Save" and "Save" compare equal, and a doubled "&&" vanishes as well.
std::string WithoutMnemonic(std::string_view text) {
    std::string plain;
    std::copy_if(text.begin(), text.end(), std::back_inserter(plain),
                 [](char c) { return c != '&'; });
    return plain;
}

} // namespace

ScriptedHost::ScriptedHost(std::string applicationName, std::ostream* verbose)
    : applicationName_(std::move(applicationName)), verbose_(verbose) {}

// Posted tasks and workers are drained first; then every known window and page loses its observer,
// so later changes are no longer reported to this host.
ScriptedHost::~ScriptedHost() {
    waitIdle();
    std::lock_guard lock(mutex_);
    for (Dialog* dialog : windows_) {
        dialog->setObserver(nullptr);
    }
    for (Dialog* page : pages_) {
        page->setObserver(nullptr);
    }
}

void ScriptedHost::queueAnswer(QueuedAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

std::size_t ScriptedHost::queuedAnswers() const {
    std::lock_guard lock(mutex_);
    return answers_.size();
}

std::optional<RecordedMessage> ScriptedHost::takeMessage() {
    std::lock_guard lock(mutex_);
    if (messages_.empty()) {
        return std::nullopt;
    }
    RecordedMessage message = std::move(messages_.front());
    messages_.pop_front();
    return message;
}

std::size_t ScriptedHost::pendingMessages() const {
    std::lock_guard lock(mutex_);
    return messages_.size();
}

std::optional<std::string> ScriptedHost::takeProblem() {
    std::lock_guard lock(mutex_);
    // Returns the stored problem and clears it, so each problem is reported once.
    return std::exchange(problem_, std::nullopt);
}

void ScriptedHost::problem(std::string text) {
    std::lock_guard lock(mutex_);
    // Only the first problem is kept; later ones are dropped until takeProblem clears the slot.
    if (!problem_) {
        problem_ = std::move(text);
    }
}

std::optional<QueuedAnswer> ScriptedHost::takeAnswer() {
    std::lock_guard lock(mutex_);
    if (answers_.empty()) {
        return std::nullopt;
    }
    QueuedAnswer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

void ScriptedHost::print(const std::string& line) {
    if (verbose_ != nullptr) {
        // A mutex of its own, so lines from several threads do not interleave, and the host's main
        // lock is not needed for printing.
        std::lock_guard lock(printMutex_);
        *verbose_ << line << '\n' << std::flush;
    }
}

std::vector<std::string> ScriptedHost::takeTexts(const Dialog& dialog, ControlId id) {
    std::lock_guard lock(mutex_);
    // Texts are removed once taken, so the next call returns only newer ones; a control never
    // changed gives an empty list.
    const auto found = texts_.find({&dialog, id});
    if (found == texts_.end())
        return {};
    std::vector<std::string> texts = std::move(found->second);
    texts_.erase(found);
    return texts;
}

void ScriptedHost::setModalDriver(std::function<void(Dialog&)> driver) {
    modalDriver_ = std::move(driver);
}

std::vector<Dialog*> ScriptedHost::windows() const {
    std::lock_guard lock(mutex_);
    return windows_;
}

Answer ScriptedHost::messageBox(const Dialog*, const MessageBoxRequest& request) {
    // An empty caption is recorded as the application name; the box is recorded before any answer
    // is taken, so it is kept even when it leaves a problem.
    RecordedMessage message{request.caption.empty() ? applicationName_ : request.caption,
                            request.text, request.icon, request.buttons};
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
    }
    Answer answer = Answer::Ok;
    // A plain Ok box consumes no queued answer. Any other box takes the front answer even when
    // that answer does not fit, so a misfit is used up. For example, YesNo with Ok queued records
    // "the queued answer does not fit the question ..." and returns No.
    if (request.buttons != Buttons::Ok) {
        const std::optional<QueuedAnswer> queued = takeAnswer();
        if (queued && Offers(request.buttons, queued->kind)) {
            answer = ToAnswer(queued->kind);
        } else {
            problem(
                std::string(queued ? "the queued answer does not fit" : "no answer queued for") +
                " the question " + Quote(request.text));
            const bool cancel = Offers(request.buttons, AnswerKind::Cancel);
            answer = cancel ? Answer::Cancel : Answer::No;
        }
    }
    std::string line = "message " + Quote(message.caption) + " " + Quote(message.text);
    if (request.buttons != Buttons::Ok) {
        line += std::string(" -> ") + AnswerName(answer);
    }
    print(line);
    return answer;
}

void ScriptedHost::notify(const Dialog* owner, const MessageBoxRequest& request) {
    // A copy forced to Ok, so the deferred messageBox takes no queued answer; it runs only when
    // the driver runs posted tasks.
    MessageBoxRequest box = request;
    box.buttons = Buttons::Ok;
    postToWindowThread([this, owner, box] { messageBox(owner, box); });
}

std::optional<std::filesystem::path> ScriptedHost::fileDialog(const Dialog*,
                                                              const FileDialogRequest& request) {
    // A File answer yields its path, and "out" with default extension "bin" becomes "out.bin",
    // while "out.txt" stays as it is. A Cancel answer gives no path and no problem; anything else
    // is consumed and leaves a problem.
    const std::optional<QueuedAnswer> queued = takeAnswer();
    if (queued && queued->kind == AnswerKind::File) {
        std::filesystem::path path(queued->text);
        // As typed into a real file dialog: a name without extension gets the default one.
        if (!path.has_extension() && !request.defaultExtension.empty()) {
            path += "." + request.defaultExtension;
        }
        print("file dialog " + Quote(request.title) + " -> " + Quote(path.string()));
        return path;
    }
    if (!queued || queued->kind != AnswerKind::Cancel) {
        problem(std::string(queued ? "the queued answer does not fit" : "no answer queued for") +
                " the file dialog " + Quote(request.title));
    }
    print("file dialog " + Quote(request.title) + " -> cancel");
    return std::nullopt;
}

std::optional<int> ScriptedHost::popupMenu(const Dialog&, const std::vector<MenuEntry>& entries) {
    // A queued Cancel closes the menu quietly. A Menu answer selects the first entry whose text,
    // with every '&' removed, matches. Entries with empty text are never matched.
    const std::optional<QueuedAnswer> queued = takeAnswer();
    if (queued && queued->kind == AnswerKind::Cancel) {
        return std::nullopt;
    }
    if (!queued || queued->kind != AnswerKind::Menu) {
        problem(queued ? "the queued answer does not fit the menu" : "no answer queued for a menu");
        return std::nullopt;
    }
    const std::string wanted = WithoutMnemonic(queued->text);
    for (const MenuEntry& entry : entries) {
        if (!entry.text.empty() && WithoutMnemonic(entry.text) == wanted) {
            // A matching but disabled entry ends the search with a problem instead of trying later
            // entries.
            if (!entry.enabled) {
                problem("menu entry " + Quote(wanted) + " is disabled");
                return std::nullopt;
            }
            print("menu -> " + Quote(wanted));
            return entry.command;
        }
    }
    problem("the menu has no entry " + Quote(wanted));
    return std::nullopt;
}

void ScriptedHost::attach(Dialog& dialog) {
    {
        std::lock_guard lock(mutex_);
        // A dialog already listed is not added twice, so one that is created and then run modally
        // appears once.
        if (std::find(windows_.begin(), windows_.end(), &dialog) == windows_.end()) {
            windows_.push_back(&dialog);
        }
    }
    // Set after the host's lock is released, keeping the lock order that is described in
    // controlChanged.
    dialog.setObserver(this);
}

void ScriptedHost::detach(Dialog& dialog) {
    std::lock_guard lock(mutex_);
    // Removes from both lists; a dialog that is in neither list is a no-op.
    std::erase(windows_, &dialog);
    std::erase(pages_, &dialog);
}

void ScriptedHost::createWindow(Dialog& dialog, const Dialog*) {
    // Attached before initialize, so changes made while initializing already reach this host.
    attach(dialog);
    dialog.initialize();
}

int ScriptedHost::runModal(Dialog& dialog, const Dialog*) {
    attach(dialog);
    dialog.show(true);
    dialog.initialize();
    // The driver runs only if initialize did not already end the dialog; whatever is still open
    // afterwards is ended with kIdCancel. The observer is cleared and the dialog detached before
    // its result is read.
    if (modalDriver_ && !dialog.ended()) {
        modalDriver_(dialog);
    }
    if (!dialog.ended()) {
        dialog.endDialog(kIdCancel);
    }
    dialog.setObserver(nullptr);
    detach(dialog);
    return dialog.result();
}

void ScriptedHost::startThread(std::function<void()> work) {
    // May throw std::system_error when no thread can start; nothing is then counted as running.
    workers_.start(std::move(work));
}

void ScriptedHost::postToWindowThread(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    // Wakes a waitIdle blocked in waitUntilIdleOrWoken, so the new task runs without waiting for a
    // worker to finish.
    workers_.wake();
}

void ScriptedHost::runPosted() {
    // Takes one task at a time under the lock and runs it unlocked, so a task can post more or
    // call locking host methods; tasks posted meanwhile run in this same call.
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (posted_.empty()) {
                return;
            }
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        try {
            task();
        } catch (const std::exception& error) {
            problem(std::string("a task on the window thread failed: ") + error.what());
        }
    }
}

void ScriptedHost::waitIdle() {
    for (;;) {
        runPosted();
        // The count first: a worker posts before it counts itself out, so a post it made is seen.
        const bool idle = workers_.running() == 0;
        bool nothingPosted = false;
        {
            std::lock_guard lock(mutex_);
            nothingPosted = posted_.empty();
        }
        // Stops only when both hold; otherwise it blocks until a worker finishes or something is
        // posted, then runs the queue again.
        if (idle && nothingPosted)
            break;
        workers_.waitUntilIdleOrWoken();
    }
    // No worker is running at this point, so joinAll only collects threads that are returning from
    // their last steps.
    workers_.joinAll();
}

void ScriptedHost::controlChanged(Dialog& dialog, ControlId id, Change change) {
    if (change == Change::Pages) {
        // The pages of a tab sheet are watched like their window.
        std::vector<Dialog*> added;
        {
            std::lock_guard lock(mutex_);
            // A page already watched is skipped, so repeated Pages reports do not attach it twice.
            for (Dialog* page : dialog.state(id).pages) {
                if (page != nullptr &&
                    std::find(pages_.begin(), pages_.end(), page) == pages_.end()) {
                    pages_.push_back(page);
                    added.push_back(page);
                }
            }
        }
        // Outside the host's lock: a page takes its own lock, and a dialog ending takes the
        // host's lock while holding its own.
        for (Dialog* page : added)
            page->setObserver(this);
    }
    if (change == Change::Text) {
        // Read before the host's lock is taken: a dialog takes the host's lock holding its own.
        std::string text = dialog.state(id).text;
        std::lock_guard lock(mutex_);
        // Every text is appended, not replaced, so takeTexts sees each step of a control that
        // changed several times.
        texts_[{&dialog, id}].push_back(std::move(text));
    }
    // Printed after the lock is released; the state is read again for the line, because print
    // takes only the print mutex.
    if (change == Change::Text && verbose_ != nullptr) {
        print("caption " + Quote(dialog.title()) + " " + std::to_string(id) + " " +
              Quote(dialog.state(id).text));
    }
}

// The driver reads a tree from its dialog when it needs it; nothing is kept here.
void ScriptedHost::treeChanged(Dialog&, ControlId, const TreeChange&) {}

void ScriptedHost::windowChanged(Dialog& dialog) {
    if (verbose_ == nullptr) {
        return;
    }
    std::string title = dialog.title();
    {
        std::lock_guard lock(printMutex_);
        // The last printed title is kept per dialog under the print mutex. A first title that is
        // empty matches the default entry, so it prints nothing.
        std::string& last = titles_[&dialog];
        if (last == title) {
            return;
        }
        last = title;
    }
    print("title " + Quote(title));
}

void ScriptedHost::dialogDestroyed(Dialog& dialog) {
    // Everything keyed by the dialog's address is dropped, so a later dialog at the same address
    // starts with no old texts or title.
    detach(dialog);
    {
        std::lock_guard lock(mutex_);
        std::erase_if(texts_,
                      [&dialog](const auto& entry) { return entry.first.first == &dialog; });
    }
    std::lock_guard lock(printMutex_);
    titles_.erase(&dialog);
}

} // namespace tindrel
