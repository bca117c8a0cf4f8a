/*
 * Carries out the script commands of ScriptRun. Each method gets the command's words, with the
 * command itself in words[0], and either drives the simulated cameras and the application under
 * test or checks what they show. Every check goes through Expect, which throws ScriptFailure with
 * an "expected …, found …" text, so the first mismatch ends the command. Controls are reached
 * through the current window, which start and the window commands set. start must run before the
 * main-window and parameter-block commands can work.
 */
#include "ControlText.h"
#include "ScriptRun.h"
#include "ScriptSyntax.h"
#include "dialog/Quote.h"

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

namespace tindrel {

namespace {

// Gives uppercase digit pairs separated by blanks, e.g. {0x0A, 0xFF} gives "0A FF"; an empty
// vector gives an empty string.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += text.empty() ? "" : " ";
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

bool Matches(const std::string& text, const std::string& pattern) {
    // The pattern must match the whole text, not a part of it. A pattern ECMAScript rejects throws
    // std::regex_error.
    return std::regex_match(text, std::regex(pattern, std::regex::ECMAScript));
}

void Expect(bool holds, const std::string& what) {
    if (!holds) {
        throw ScriptFailure(what);
    }
}

std::string Found(const std::string& expected, const std::string& found) {
    return "expected " + expected + ", found " + found;
}

std::vector<std::string> Texts(std::vector<Word>::const_iterator first,
                               std::vector<Word>::const_iterator last) {
    std::vector<std::string> texts;
    for (auto word = first; word != last; ++word) {
        texts.push_back(word->text);
    }
    return texts;
}

// Every control of the dialog; a tab sheet is followed by the controls of its page in front.
void DumpControls(const Dialog& dialog, const std::string& indent, std::ostream& out) {
    for (const ControlState& control : dialog.controls()) {
        out << indent << DescribeControl(control) << '\n';
        // Pages nest four more blanks deep. Only the page of the tab sheet's current selection is
        // written.
        const Dialog* page = control.kind == ControlKind::TabSheet
                                 ? dialog.tabPage(control.id, control.selection)
                                 : nullptr;
        if (page != nullptr) {
            DumpControls(*page, indent + "    ", out);
        }
    }
}

} // namespace

void ScriptRun::sim(const std::vector<Word>& words) {
    Expect(bench_ != nullptr, "no simulated cameras in this build");
    std::ostringstream out;
    std::ostringstream err;
    // words[0] is the command itself, so the sim gets only the words after it.
    const int code = bench_->runSim(Texts(words.begin() + 1, words.end()), workingDir_, out, err);
    // The sim's output is shown only in verbose mode, while its error text always goes into the
    // failure message.
    if (setup_.verbose) {
        *setup_.out << out.str();
    }
    Expect(code == 0, "sim failed with exit code " + std::to_string(code) + ": " + err.str());
}

void ScriptRun::camera(const std::vector<Word>& words) {
    // Only an unquoted none unplugs; a quoted "none" is passed to plug like any other camera.
    // words[0] is kept because sim drops the first word.
    const bool none = words[1].text == "none" && !words[1].quoted;
    sim(none ? std::vector<Word>{words[0], {"unplug"}}
             : std::vector<Word>{words[0], {"plug"}, words[1]});
}

void ScriptRun::cd(const std::vector<Word>& words) {
    // "cd .." leads back to the folder itself, not to a path through its subfolder.
    workingDir_ = resolve(words[1].text).lexically_normal();
    // Normalising "a/b/.." gives "a/", whose filename is empty, so taking the parent removes the
    // trailing separator and leaves "a".
    if (workingDir_.filename().empty())
        workingDir_ = workingDir_.parent_path();
    // A folder that does not exist yet is created, along with its parents.
    std::filesystem::create_directories(workingDir_);
}

void ScriptRun::start(const std::vector<Word>&) {
    // Only one application per script run; all three checks pass before anything is built.
    Expect(!app_, "the application has already started");
    Expect(static_cast<bool>(setup_.application), "no application in this build");
    Expect(bench_ != nullptr, "no simulated cameras in this build");
    // The application gets the host, the bench's device library and the current working folder.
    // Its main window is registered with the host before it is shown, then becomes the current
    // window.
    app_ = setup_.application(host_, bench_->library(), workingDir_);
    Dialog& main = app_->mainWindow();
    host_.createWindow(main);
    main.show(true);
    current_ = &main;
}

void ScriptRun::windowMain(const std::vector<Word>&) {
    Expect(app_ != nullptr, "no window: the application has not started");
    current_ = &app_->mainWindow();
}

void ScriptRun::windowTitled(const std::vector<Word>& words) {
    // A visible window with the title wins at once. Otherwise the first hidden one found is used,
    // and finding none fails.
    Dialog* hidden = nullptr;
    for (Dialog* dialog : host_.windows()) {
        if (dialog->title() == words[1].text) {
            if (dialog->visible()) {
                current_ = dialog;
                return;
            }
            hidden = hidden != nullptr ? hidden : dialog;
        }
    }
    Expect(hidden != nullptr, "no window " + Quote(words[1].text));
    current_ = hidden;
}

void ScriptRun::click(const std::vector<Word>& words) {
    const Target target = reachable(words[1]);
    // Goes through reachable and the user-click path, whereas forceClick uses locate and sends the
    // control's command directly.
    target.dialog->userClick(target.id);
}

void ScriptRun::forceClick(const std::vector<Word>& words) {
    const Target target = locate(words[1]);
    target.dialog->command(target.id);
}

void ScriptRun::type(const std::vector<Word>& words) {
    const Target target = reachable(words[1]);
    // The kind and read-only checks read a copy of the state taken before typing.
    const ControlState control = target.dialog->state(target.id);
    Expect(control.kind == ControlKind::Edit, "control " + words[1].text + " is not an edit");
    Expect(!control.readOnly, "control " + words[1].text + " is read-only");
    target.dialog->userType(target.id, words[2].text);
}

void ScriptRun::selectIndex(const std::vector<Word>& words) {
    const Target target = reachable(words[1]);
    const ControlState control = target.dialog->state(target.id);
    // Requires words[2] to hold an integer.
    const int index = *ParseInt(words[2]);
    const bool slider = control.kind == ControlKind::Slider;
    Expect(slider || control.kind == ControlKind::DropDown ||
               control.kind == ControlKind::ListBox || control.kind == ControlKind::TabSheet,
           "control " + words[1].text + " has no entries to select");
    // A slider takes a position within its range, both ends included. The list kinds take an index
    // from -1 to the item count minus one, so -1 is accepted.
    if (slider) {
        Expect(index >= control.rangeMin && index <= control.rangeMax,
               "position " + words[2].text + " is outside the range of slider " + words[1].text);
    } else {
        Expect(index >= -1 && index < static_cast<int>(control.items.size()),
               "control " + words[1].text + " has no entry " + words[2].text);
    }
    target.dialog->userSelect(target.id, index);
}

void ScriptRun::selectText(const std::vector<Word>& words) {
    const Target target = reachable(words[1]);
    const ControlState control = target.dialog->state(target.id);
    if (control.kind == ControlKind::Tree) {
        // A tree selects by item text through a click event rather than by index.
        target.dialog->userTreeEvent(target.id, EventKind::Click, treeItem(target, words[2].text));
        return;
    }
    // Matches the exact entry text; with duplicate entries the first one is selected.
    const auto found = std::find(control.items.begin(), control.items.end(), words[2].text);
    Expect(found != control.items.end(),
           "control " + words[1].text + " has no entry " + Quote(words[2].text));
    target.dialog->userSelect(target.id, static_cast<int>(found - control.items.begin()));
}

void ScriptRun::doubleClick(const std::vector<Word>& words) {
    const Target target = reachable(words[1]);
    target.dialog->userEvent({EventKind::DoubleClick, target.id});
}

void ScriptRun::doubleClickItem(const std::vector<Word>& words) {
    const Target target = reachable(words[1]);
    target.dialog->userTreeEvent(target.id, EventKind::DoubleClick,
                                 treeItem(target, words[2].text));
}

void ScriptRun::rightClickItem(const std::vector<Word>& words) {
    const Target target = reachable(words[1]);
    target.dialog->userTreeEvent(target.id, EventKind::RightClick, treeItem(target, words[2].text));
}

void ScriptRun::close(const std::vector<Word>&) {
    window().userClose();
}

void ScriptRun::answer(const std::vector<Word>& words) {
    static const std::map<std::string, AnswerKind> kinds{{"cancel", AnswerKind::Cancel},
                                                         {"yes", AnswerKind::Yes},
                                                         {"no", AnswerKind::No},
                                                         {"ok", AnswerKind::Ok}};
    // Only the four listed words are known; any other makes at() throw std::out_of_range. The
    // answer is queued for the host with an empty text.
    host_.queueAnswer({kinds.at(words[1].text), ""});
}

void ScriptRun::answerText(const std::vector<Word>& words) {
    // A file answer is resolved like other paths; any other kind word queues the text as a menu
    // choice.
    if (words[1].text == "file") {
        host_.queueAnswer({AnswerKind::File, resolve(words[2].text).string()});
    } else {
        host_.queueAnswer({AnswerKind::Menu, words[2].text});
    }
}

namespace {

RecordedMessage NextMessage(ScriptedHost& host, const std::string& expected) {
    std::optional<RecordedMessage> message = host.takeMessage();
    // No recorded message fails as "expected message X, found none".
    Expect(message.has_value(), Found("message " + expected, "none"));
    return *message;
}

} // namespace

void ScriptRun::expectMessage(const std::vector<Word>& words) {
    const RecordedMessage message = NextMessage(host_, Quote(words[2].text));
    Expect(message.text == words[2].text,
           Found("message " + Quote(words[2].text), Quote(message.text)));
}

void ScriptRun::expectMessageCaption(const std::vector<Word>& words) {
    // Text and caption are the third and fifth words, with the caption keyword between them.
    const std::string expected = Quote(words[2].text) + " caption " + Quote(words[4].text);
    const RecordedMessage message = NextMessage(host_, expected);
    Expect(
        message.text == words[2].text && message.caption == words[4].text,
        Found("message " + expected, Quote(message.text) + " caption " + Quote(message.caption)));
}

void ScriptRun::expectMessageMatches(const std::vector<Word>& words) {
    // The pattern is the fourth word.
    const std::string expected = "matching " + Quote(words[3].text);
    const RecordedMessage message = NextMessage(host_, expected);
    Expect(Matches(message.text, words[3].text), Found("message " + expected, Quote(message.text)));
}

void ScriptRun::expectNoMessage(const std::vector<Word>&) {
    const std::optional<RecordedMessage> message = host_.takeMessage();
    // A message found here has been taken from the host and is named in the failure.
    Expect(!message, Found("no message", message ? Quote(message->text) : ""));
}

void ScriptRun::checkTitle(const std::vector<Word>& words) {
    const std::string title = window().title();
    Expect(title == words[2].text, Found("title " + Quote(words[2].text), Quote(title)));
}

void ScriptRun::checkTitleMatches(const std::vector<Word>& words) {
    const std::string title = window().title();
    Expect(Matches(title, words[3].text),
           Found("title matching " + Quote(words[3].text), Quote(title)));
}

void ScriptRun::checkCaption(const std::vector<Word>& words) {
    const Target target = locate(words[1]);
    const std::string text = target.dialog->text(target.id);
    Expect(text == words[3].text, "control " + words[1].text + ": " +
                                      Found("caption " + Quote(words[3].text), Quote(text)));
}

void ScriptRun::checkMatches(const std::vector<Word>& words) {
    const Target target = locate(words[1]);
    const std::string text = target.dialog->text(target.id);
    Expect(Matches(text, words[3].text),
           "control " + words[1].text + ": " +
               Found("caption matching " + Quote(words[3].text), Quote(text)));
}

void ScriptRun::checkState(const std::vector<Word>& words) {
    const Target target = locate(words[1]);
    const ControlState control = target.dialog->state(target.id);
    // Maps each state word to the flag it reads and the value it needs, e.g. "disabled" requires
    // enabled to be false. Any other word makes at() throw.
    static const std::map<std::string, std::pair<bool ControlState::*, bool>> states{
        {"checked", {&ControlState::checked, true}}, {"unchecked", {&ControlState::checked, false}},
        {"enabled", {&ControlState::enabled, true}}, {"disabled", {&ControlState::enabled, false}},
        {"shown", {&ControlState::shown, true}},     {"hidden", {&ControlState::shown, false}},
    };
    const auto& [field, wanted] = states.at(words[2].text);
    Expect(control.*field == wanted, "control " + words[1].text + " is not " + words[2].text);
}

void ScriptRun::checkItems(const std::vector<Word>& words) {
    const Target target = locate(words[1]);
    // Expected items start at the fourth word and are compared in order. Giving no words means the
    // control must have no items.
    const std::vector<std::string> expected = Texts(words.begin() + 3, words.end());
    const std::vector<std::string> items = target.dialog->items(target.id);
    Expect(items == expected,
           "control " + words[1].text + ": " +
               Found("items (" + QuotedWords(expected) + ")", "(" + QuotedWords(items) + ")"));
}

void ScriptRun::checkHistory(const std::vector<Word>& words) {
    const Target target = locate(words[1]);
    const std::vector<std::string> expected = Texts(words.begin() + 3, words.end());
    // Compares against the texts host_.takeTexts returns for this control, in order.
    const std::vector<std::string> texts = host_.takeTexts(*target.dialog, target.id);
    Expect(texts == expected,
           "control " + words[1].text + ": " +
               Found("texts (" + QuotedWords(expected) + ")", "(" + QuotedWords(texts) + ")"));
}

void ScriptRun::checkSelected(const std::vector<Word>& words) {
    const Target target = locate(words[1]);
    const int selection = target.dialog->selection(target.id);
    Expect(selection == *ParseInt(words[3]),
           "control " + words[1].text + ": " +
               Found("selection " + words[3].text, std::to_string(selection)));
}

void ScriptRun::checkRange(const std::vector<Word>& words) {
    const Target target = locate(words[1]);
    const auto [min, max] = target.dialog->range(target.id);
    Expect(min == *ParseInt(words[3]) && max == *ParseInt(words[4]),
           "control " + words[1].text + ": " +
               Found("range " + words[3].text + " " + words[4].text,
                     std::to_string(min) + " " + std::to_string(max)));
}

void ScriptRun::checkPos(const std::vector<Word>& words) {
    const Target target = locate(words[1]);
    const int pos = target.dialog->pos(target.id);
    Expect(pos == *ParseInt(words[3]),
           "control " + words[1].text + ": " + Found("pos " + words[3].text, std::to_string(pos)));
}

void ScriptRun::wait(const std::vector<Word>&) {
    host_.waitIdle();
}

void ScriptRun::checkBytes(const std::string& what, const std::vector<std::uint8_t>& data,
                           std::uint32_t address, const std::vector<Word>& words) {
    const std::vector<std::uint8_t> expected = *ParseHexBytes(words);
    // Written so no sum can overflow: address is checked first, then the length against what lies
    // after it. With 16 bytes of data, address 0x0E and 3 expected bytes, 3 > 2 fails.
    Expect(address <= data.size() && expected.size() <= data.size() - address,
           what + " holds only " + std::to_string(data.size()) + " bytes");
    const std::vector<std::uint8_t> found(data.begin() + address,
                                          data.begin() + address + expected.size());
    std::ostringstream at;
    // The address appears in uppercase hex in the failure text, e.g. 0x1F0.
    at << std::hex << std::uppercase << address;
    Expect(found == expected, what + " at 0x" + at.str() + ": " + Found(Hex(expected), Hex(found)));
}

void ScriptRun::flash(const std::vector<Word>& words) {
    Expect(bench_ != nullptr, "no simulated cameras in this build");
    // The address is words[1] and the expected bytes follow it. storage reads the plugged camera's
    // memory of that kind.
    checkBytes("flash", bench_->storage(MemoryKind::SerialFlash), *ParseHex(words[1]),
               {words.begin() + 2, words.end()});
}

void ScriptRun::eeprom(const std::vector<Word>& words) {
    Expect(bench_ != nullptr, "no simulated cameras in this build");
    checkBytes("EEPROM", bench_->storage(MemoryKind::Eeprom), *ParseHex(words[1]),
               {words.begin() + 2, words.end()});
}

void ScriptRun::params(const std::vector<Word>& words) {
    Expect(app_ != nullptr, "no window: the application has not started");
    // Compares against the parameter block the running application exposes, so start must come
    // first.
    checkBytes("the parameter block", app_->parameterBlock(), *ParseHex(words[1]),
               {words.begin() + 2, words.end()});
}

void ScriptRun::fileBytes(const std::vector<Word>& words) {
    const std::filesystem::path path = resolve(words[1].text);
    std::ifstream in(path, std::ios::binary);
    Expect(in.good(), "file " + Quote(path.string()) + " cannot be read");
    // Reads the whole file and compares from offset 0.
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    checkBytes("file " + Quote(path.string()), data, 0, {words.begin() + 2, words.end()});
}

void ScriptRun::fileSize(const std::vector<Word>& words) {
    const std::filesystem::path path = resolve(words[1].text);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    Expect(!error, "file " + Quote(path.string()) + " cannot be read");
    // The size is the fourth word, compared as an unsigned byte count.
    Expect(size == static_cast<std::uintmax_t>(*ParseInt(words[3])),
           "file " + Quote(path.string()) + ": " +
               Found("size " + words[3].text, std::to_string(size)));
}

void ScriptRun::fileAbsent(const std::vector<Word>& words) {
    const std::filesystem::path path = resolve(words[1].text);
    Expect(!std::filesystem::exists(path), "file " + Quote(path.string()) + " exists");
}

void ScriptRun::fileContains(const std::vector<Word>& words) {
    const std::filesystem::path path = resolve(words[1].text);
    std::ifstream in(path, std::ios::binary);
    Expect(in.good(), "file " + Quote(path.string()) + " cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A plain substring search over the file's bytes; the word is not a pattern.
    Expect(text.find(words[3].text) != std::string::npos,
           "file " + Quote(path.string()) + " does not contain " + Quote(words[3].text));
}

void ScriptRun::dump(const std::vector<Word>&) {
    // The window line notes hidden and disabled only when they apply, and the controls follow it
    // unindented.
    Dialog& current = window();
    *setup_.out << "window " << Quote(current.title()) << (current.visible() ? "" : " hidden")
                << (current.windowEnabled() ? "" : " disabled") << '\n';
    DumpControls(current, "", *setup_.out);
}

} // namespace tindrel
