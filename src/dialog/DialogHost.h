#pragma once

#include "common/Icon.h"
#include "common/MessageSink.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tindrel {

class Dialog;

struct MessageBoxRequest {
    std::string text{};
    // Empty: the host's application name.
    std::string caption{};
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// Options of a file dialog; combine with |.
using FileDialogFlags = unsigned;
namespace file_flag {
inline constexpr FileDialogFlags None = 0;
inline constexpr FileDialogFlags HideReadOnly = 1u << 0;
inline constexpr FileDialogFlags LongNames = 1u << 1;
inline constexpr FileDialogFlags OverwritePrompt = 1u << 2;
inline constexpr FileDialogFlags FileMustExist = 1u << 3;
} // namespace file_flag

enum class FileDialogMode { Open, Save };

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    std::string title{};
    // Pairs of description and patterns, each ended by '|':
    // "Binary Data (*.bin)|*.bin|All File (*.*)|*.*|".
    std::string filter{};
    // Appended to a typed name that has no extension, without the dot.
    std::string defaultExtension{};
    std::string fileName{};
    FileDialogFlags flags = file_flag::None;
};

struct MenuEntry {
    int command = 0;
    // '&' marks the mnemonic; an empty text is a separator.
    std::string text{};
    bool checked = false;
    bool enabled = true;
};

// The one seam between the windows and the outside: the Qt host shows real windows, the scripted
// host answers from a script. Message boxes and control changes may come from worker threads.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    virtual Answer messageBox(const Dialog* owner, const MessageBoxRequest& request) = 0;
    // An OK box that nobody waits for: it shows on the window thread, owned by owner's window,
    // and the caller goes on at once. Callable from any thread.
    virtual void notify(const Dialog* owner, const MessageBoxRequest& request) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::filesystem::path> fileDialog(const Dialog* owner,
                                                            const FileDialogRequest& request) = 0;
    // The command of the chosen entry, or nothing when the menu was dismissed.
    virtual std::optional<int> popupMenu(const Dialog& owner,
                                         const std::vector<MenuEntry>& entries) = 0;
    // Creates a modeless window for the dialog and runs its initialisation; the window shows
    // while the dialog is visible. A window opened by another one is owned by it: it takes input
    // while its owner waits, stays in front of it and closes with it. Window thread only.
    virtual void createWindow(Dialog& dialog, const Dialog* owner) = 0;
    void createWindow(Dialog& dialog) { createWindow(dialog, nullptr); }
    // Shows the dialog, owned by owner's window, and returns the code it ended with. Window
    // thread only.
    virtual int runModal(Dialog& dialog, const Dialog* owner) = 0;
    int runModal(Dialog& dialog) { return runModal(dialog, nullptr); }
    // Runs the work on a thread of its own, behind a barrier that catches what it throws. Throws
    // std::system_error when no thread can be started.
    virtual void startThread(std::function<void()> work) = 0;
    // Keeps the window thread's work going (answering the threads' message boxes, running what
    // they posted) until every thread started here has ended, then joins them. Window thread
    // only; whoever owns what the threads use calls it before destroying that.
    virtual void finishThreads() = 0;
    // Runs the task later on the window thread; callable from any thread.
    virtual void postToWindowThread(std::function<void()> task) = 0;
};

} // namespace tindrel
