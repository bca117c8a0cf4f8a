/*
 * Declares ScriptRun, which owns one script file's working folder, camera bench, scripted dialog
 * host and application, and sends each line to a member function chosen by the pattern it matches.
 * Commands report a failure by throwing ScriptFailure or any other std::exception. runLines turns
 * the exception into a "FILE:LINE: message" failure. The host's modal driver points back at the
 * object, which cannot be copied.
 */
#pragma once

#include "ScriptLexer.h"
#include "ScriptRunner.h"
#include "dialog/ScriptedHost.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tindrel {

// A check that did not hold or a command that could not be carried out; the runner prefixes the
// file and line.
class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One run of one script file.
class ScriptRun {
public:
    ScriptRun(std::filesystem::path file, const ScriptSetup& setup,
              const std::filesystem::path& tempDir);
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    ScriptStatus run(const std::vector<ScriptLine>& lines);

private:
    using Action = void (ScriptRun::*)(const std::vector<Word>& words);
    // pattern uses the MatchesPattern syntax; action receives the whole line, command name
    // included.
    struct Form {
        const char* pattern;
        Action action;
    };
    // dialog is the one holding the control, which may be a tab page rather than the chosen
    // window.
    struct Target {
        Dialog* dialog;
        ControlId id;
    };

    static const std::vector<Form>& Forms();
    // On a match sets form and returns nothing; otherwise returns the message to report.
    std::optional<std::string> validate(const ScriptLine& line, const Form*& form) const;
    // Executes lines from next_ until they run out, a failure is recorded or stop returns true.
    void runLines(const std::function<bool()>& stop);
    void runModal(Dialog& dialog);

    // The current window; throws when none is chosen or it no longer exists.
    Dialog& window();
    Target locate(const Word& id);
    // Like locate, but also fails unless the user could act on the control.
    Target reachable(const Word& id);
    std::filesystem::path resolve(const std::string& path) const;
    // Finds a tree item by a '/'-separated path of item texts; throws when the control is not a
    // tree.
    TreeItemId treeItem(const Target& target, const std::string& path);
    void checkBytes(const std::string& what, const std::vector<std::uint8_t>& data,
                    std::uint32_t address, const std::vector<Word>& bytes);

    // Commands; words are the whole line, the command's name first.
    void sim(const std::vector<Word>& words);
    void camera(const std::vector<Word>& words);
    void cd(const std::vector<Word>& words);
    void start(const std::vector<Word>& words);
    void windowMain(const std::vector<Word>& words);
    void windowTitled(const std::vector<Word>& words);
    void click(const std::vector<Word>& words);
    void forceClick(const std::vector<Word>& words);
    void type(const std::vector<Word>& words);
    void selectIndex(const std::vector<Word>& words);
    void selectText(const std::vector<Word>& words);
    void doubleClick(const std::vector<Word>& words);
    void doubleClickItem(const std::vector<Word>& words);
    void rightClickItem(const std::vector<Word>& words);
    void close(const std::vector<Word>& words);
    void answer(const std::vector<Word>& words);
    void answerText(const std::vector<Word>& words);
    void expectMessage(const std::vector<Word>& words);
    void expectMessageCaption(const std::vector<Word>& words);
    void expectMessageMatches(const std::vector<Word>& words);
    void expectNoMessage(const std::vector<Word>& words);
    void checkTitle(const std::vector<Word>& words);
    void checkTitleMatches(const std::vector<Word>& words);
    void checkCaption(const std::vector<Word>& words);
    void checkMatches(const std::vector<Word>& words);
    void checkState(const std::vector<Word>& words);
    void checkItems(const std::vector<Word>& words);
    void checkHistory(const std::vector<Word>& words);
    void checkSelected(const std::vector<Word>& words);
    void checkRange(const std::vector<Word>& words);
    void checkPos(const std::vector<Word>& words);
    void wait(const std::vector<Word>& words);
    void flash(const std::vector<Word>& words);
    void eeprom(const std::vector<Word>& words);
    void params(const std::vector<Word>& words);
    void fileBytes(const std::vector<Word>& words);
    void fileSize(const std::vector<Word>& words);
    void fileAbsent(const std::vector<Word>& words);
    void fileContains(const std::vector<Word>& words);
    void dump(const std::vector<Word>& words);

    const std::filesystem::path file_;
    // Only referenced: the caller's setup must outlive the run.
    const ScriptSetup& setup_;
    std::filesystem::path workingDir_;
    // Null when the setup has no bench factory.
    std::unique_ptr<CameraBench> bench_;
    ScriptedHost host_;
    std::unique_ptr<Application> app_;
    // The window that commands act on; not owned, and may outlive the dialog it points at, which
    // window() checks.
    Dialog* current_ = nullptr;
    const std::vector<ScriptLine>* lines_ = nullptr;
    // One form per line of lines_, at the same index.
    std::vector<const Form*> forms_;
    // Index of the next line to run, shared by the top level and every modal level.
    std::size_t next_ = 0;
    // The first failure only, already prefixed with file and line.
    std::optional<std::string> failure_;
};

} // namespace tindrel
