/*
 * Runs one script through the scripted dialog host. run checks every line against the command
 * table before any line executes, then executes the lines in order. Modal dialogs re-enter the
 * same loop: the host calls runModal, which makes the dialog current and keeps consuming lines
 * until it ends, so the lines after a command that opens a modal dialog act on it while that
 * command is still inside the host. Only the first failure is kept; it stops every nesting level
 * and is printed at the end. Controls are looked up in the current window and in the selected
 * pages of its tab sheets.
 */
#include "ScriptRun.h"

#include "ScriptSyntax.h"
#include "dialog/Quote.h"

#include <algorithm>

namespace tindrel {

// validate takes the first entry whose pattern matches. When none matches, every entry that has
// the same command name is listed in the usage message. Entries that share one action tell their
// forms apart by the words.
const std::vector<ScriptRun::Form>& ScriptRun::Forms() {
    static const std::vector<Form> forms{
        {"sim ARGS...", &ScriptRun::sim},
        {"camera TEXT", &ScriptRun::camera},
        {"cd TEXT", &ScriptRun::cd},
        {"start", &ScriptRun::start},
        {"window main", &ScriptRun::windowMain},
        {"window QTEXT", &ScriptRun::windowTitled},
        {"click ID", &ScriptRun::click},
        {"force-click ID", &ScriptRun::forceClick},
        {"type ID TEXT", &ScriptRun::type},
        {"select ID INT", &ScriptRun::selectIndex},
        {"select ID QTEXT", &ScriptRun::selectText},
        {"double-click ID", &ScriptRun::doubleClick},
        {"double-click ID QTEXT", &ScriptRun::doubleClickItem},
        {"right-click ID QTEXT", &ScriptRun::rightClickItem},
        {"close", &ScriptRun::close},
        {"answer file TEXT", &ScriptRun::answerText},
        {"answer menu TEXT", &ScriptRun::answerText},
        {"answer cancel", &ScriptRun::answer},
        {"answer yes", &ScriptRun::answer},
        {"answer no", &ScriptRun::answer},
        {"answer ok", &ScriptRun::answer},
        {"expect message matches REGEX", &ScriptRun::expectMessageMatches},
        {"expect message TEXT", &ScriptRun::expectMessage},
        {"expect message TEXT caption TEXT", &ScriptRun::expectMessageCaption},
        {"expect no-message", &ScriptRun::expectNoMessage},
        {"check title matches REGEX", &ScriptRun::checkTitleMatches},
        {"check title TEXT", &ScriptRun::checkTitle},
        {"check ID caption TEXT", &ScriptRun::checkCaption},
        {"check ID matches REGEX", &ScriptRun::checkMatches},
        {"check ID checked", &ScriptRun::checkState},
        {"check ID unchecked", &ScriptRun::checkState},
        {"check ID enabled", &ScriptRun::checkState},
        {"check ID disabled", &ScriptRun::checkState},
        {"check ID shown", &ScriptRun::checkState},
        {"check ID hidden", &ScriptRun::checkState},
        {"check ID items TEXTS...", &ScriptRun::checkItems},
        {"check ID history TEXTS...", &ScriptRun::checkHistory},
        {"check ID selected INT", &ScriptRun::checkSelected},
        {"check ID range INT INT", &ScriptRun::checkRange},
        {"check ID pos INT", &ScriptRun::checkPos},
        {"wait", &ScriptRun::wait},
        {"flash ADDR BYTES...", &ScriptRun::flash},
        {"eeprom ADDR BYTES...", &ScriptRun::eeprom},
        {"params ADDR BYTES...", &ScriptRun::params},
        {"file TEXT size INT", &ScriptRun::fileSize},
        {"file TEXT absent", &ScriptRun::fileAbsent},
        {"file TEXT contains TEXT", &ScriptRun::fileContains},
        {"file TEXT BYTES...", &ScriptRun::fileBytes},
        {"dump", &ScriptRun::dump},
    };
    return forms;
}

// setup_ is kept as a reference, so setup must outlive the run; the bench is only created when
// setup has a bench factory, and the host only echoes events to setup.out in verbose mode.
ScriptRun::ScriptRun(std::filesystem::path file, const ScriptSetup& setup,
                     const std::filesystem::path& tempDir)
    : file_(std::move(file)), setup_(setup), workingDir_(tempDir / "work"),
      bench_(setup.bench ? setup.bench(tempDir / "bus") : nullptr),
      host_("Tindrel", setup.verbose ? setup.out : nullptr) {
    // The working folder exists before any command resolves a relative path against it.
    std::filesystem::create_directories(workingDir_);
    // Every modal dialog the host opens is handed back to this run's line loop.
    host_.setModalDriver([this](Dialog& dialog) { runModal(dialog); });
}

// Pending host work finishes before the application goes; app_ is destroyed before host_ and
// bench_ in any case, being declared after them.
ScriptRun::~ScriptRun() {
    host_.waitIdle();
    app_.reset();
}

// Only entries whose first pattern word equals the command name are tried. A quoted first word
// never names a command. Example: "check 5 range 1" fits no check pattern, so the message lists
// all check patterns joined by " | ".
std::optional<std::string> ScriptRun::validate(const ScriptLine& line, const Form*& form) const {
    // words is never empty here, since the lexer drops lines without words.
    const std::string& name = line.words.front().text;
    std::string usage;
    for (const Form& candidate : Forms()) {
        const std::string_view pattern = candidate.pattern;
        if (pattern.substr(0, pattern.find(' ')) != name || line.words.front().quoted) {
            continue;
        }
        if (MatchesPattern(pattern, line.words)) {
            form = &candidate;
            return std::nullopt;
        }
        usage += usage.empty() ? "" : " | ";
        usage += pattern;
    }
    if (usage.empty()) {
        return "unknown command " + Quote(name);
    }
    return "malformed " + name + " (expected " + usage + ")";
}

// A malformed line anywhere stops the script before any command runs; forms_ ends up with one
// entry per line, at the same index.
ScriptStatus ScriptRun::run(const std::vector<ScriptLine>& lines) {
    for (const ScriptLine& line : lines) {
        const Form* form = nullptr;
        if (const auto problem = validate(line, form)) {
            *setup_.err << file_.string() << ':' << line.number << ": " << *problem << '\n';
            return ScriptStatus::Malformed;
        }
        forms_.push_back(form);
    }
    // lines_ points at the caller's vector and is only used while run is on the stack.
    lines_ = &lines;
    // The top level never stops early; it ends after the last line or at the first failure.
    runLines([] { return false; });
    // Work still pending after the last line can report a problem, and answers queued for dialogs
    // that never asked for them fail the script.
    if (!failure_) {
        host_.waitIdle();
        if (const auto problem = host_.takeProblem()) {
            failure_ = file_.string() + ": at the end: " + *problem;
        } else if (const std::size_t unused = host_.queuedAnswers(); unused > 0) {
            failure_ = file_.string() + ": at the end: " + std::to_string(unused) +
                       " queued answer(s) never asked for";
        }
    }
    if (failure_) {
        *setup_.err << *failure_ << '\n';
        return ScriptStatus::Failed;
    }
    return ScriptStatus::Passed;
}

// next_ is shared by every nesting level: a modal level continues from the line after the one that
// opened its dialog, and the outer level then resumes after the last line the modal level
// consumed. stop is checked before each line.
void ScriptRun::runLines(const std::function<bool()>& stop) {
    while (next_ < lines_->size() && !failure_ && !stop()) {
        // Advancing before the action lets a modal dialog opened by the action start on the
        // following line.
        const std::size_t index = next_++;
        const ScriptLine& line = (*lines_)[index];
        try {
            // Posted work runs before each command, so the command sees its effects.
            host_.runPosted();
            (this->*forms_[index]->action)(line.words);
            if (const auto problem = host_.takeProblem()) {
                throw ScriptFailure(*problem);
            }
        } catch (const std::exception& error) {
            // A modal level inside this action may already have recorded a failure; the first one
            // is kept.
            if (!failure_) {
                failure_ = file_.string() + ':' + std::to_string(line.number) + ": " + error.what();
            }
        }
    }
}

// current_ is restored afterwards, so nested modal dialogs hand the script back to the dialog that
// opened them.
void ScriptRun::runModal(Dialog& dialog) {
    Dialog* const previous = current_;
    current_ = &dialog;
    runLines([&dialog] { return dialog.ended(); });
    current_ = previous;
}

// current_ may point at a dialog that has been destroyed, so it is checked against the host's live
// windows before use.
Dialog& ScriptRun::window() {
    if (current_ == nullptr) {
        throw ScriptFailure("no window: the application has not started");
    }
    const std::vector<Dialog*> windows = host_.windows();
    if (std::find(windows.begin(), windows.end(), current_) == windows.end()) {
        throw ScriptFailure("the chosen window no longer exists");
    }
    return *current_;
}

namespace {

// The control on the window or on the page in front of one of its tab sheets. A page may reuse
// the id of a control its window keeps hidden; the page's control, which the user sees, wins.
Dialog* FindControl(Dialog& dialog, ControlId id) {
    // A shown control of this window wins at once. Otherwise the selected page of each tab sheet
    // is searched, recursively, and only then is a hidden control of this window taken.
    if (dialog.has(id) && dialog.isShown(id)) {
        return &dialog;
    }
    for (const ControlState& control : dialog.controls()) {
        if (control.kind != ControlKind::TabSheet) {
            continue;
        }
        // Only the page in front is searched; controls on pages behind other tabs are never found.
        Dialog* page = dialog.tabPage(control.id, control.selection);
        Dialog* found = page != nullptr ? FindControl(*page, id) : nullptr;
        if (found != nullptr) {
            return found;
        }
    }
    // A hidden control is still returned, so reachable reports it as hidden rather than missing.
    return dialog.has(id) ? &dialog : nullptr;
}

} // namespace

ScriptRun::Target ScriptRun::locate(const Word& word) {
    // A word that is not a decimal number stands for kStaticId.
    const ControlId id = ParseInt(word).value_or(kStaticId);
    Dialog& current = window();
    Dialog* found = FindControl(current, id);
    if (found == nullptr) {
        throw ScriptFailure("window " + Quote(current.title()) + " has no control " + word.text);
    }
    return {found, id};
}

// The checks run in order: window visible, control shown, then the control, the window and, for a
// control on a tab page, the page all enabled; the first that fails gives the message.
ScriptRun::Target ScriptRun::reachable(const Word& word) {
    const Target target = locate(word);
    if (!window().visible()) {
        throw ScriptFailure("window " + Quote(window().title()) + " is hidden");
    }
    const ControlState control = target.dialog->state(target.id);
    if (!control.shown) {
        throw ScriptFailure("control " + word.text + " is hidden");
    }
    if (!control.enabled || !window().windowEnabled() || !target.dialog->windowEnabled()) {
        throw ScriptFailure("control " + word.text + " is disabled");
    }
    return target;
}

// Relative paths refer to workingDir_, not to the process's current folder: "out/a.bin" becomes
// workingDir_/out/a.bin.
std::filesystem::path ScriptRun::resolve(const std::string& path) const {
    const std::filesystem::path given(path);
    return given.is_absolute() ? given : workingDir_ / given;
}

// Walks a '/'-separated path from the tree's root (kNoTreeItem), taking at each level the first
// child whose text equals the label. Example: "A/B" finds "A" among the root's children, then "B"
// among A's; if B is missing the message quotes "A/B", the path up to the failing label.
TreeItemId ScriptRun::treeItem(const Target& target, const std::string& path) {
    if (target.dialog->state(target.id).kind != ControlKind::Tree) {
        throw ScriptFailure("control " + std::to_string(target.id) + " is not a tree");
    }
    TreeItemId item = kNoTreeItem;
    std::size_t start = 0;
    // "<=" makes the label after the last '/' count; an empty path, or one ending in '/', looks
    // for an item with empty text.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string label = path.substr(start, end - start);
        const std::vector<TreeItemId> children = target.dialog->treeChildren(target.id, item);
        const auto found = std::find_if(children.begin(), children.end(), [&](TreeItemId child) {
            return target.dialog->treeItemText(target.id, child) == label;
        });
        if (found == children.end()) {
            throw ScriptFailure("tree " + std::to_string(target.id) + " has no item " +
                                Quote(path.substr(0, end)));
        }
        item = *found;
        start = end + 1;
    }
    return item;
}

} // namespace tindrel
