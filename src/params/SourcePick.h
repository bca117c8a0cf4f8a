#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tindrel {

// Asks the user for a file; nothing when the user cancelled.
using FilePicker = std::function<std::optional<std::filesystem::path>()>;

// The radio pair of a source group after a "File:" radio's handler.
enum class SourceRadio {
    Unchanged,
    File,  // "File:" stays selected
    Flash, // the group's "Flash" radio is selected again and "File:" unselected
};

// What a source "File:" radio handler changes in the window once the engine is done.
struct SourcePick {
    SourceRadio radio = SourceRadio::Unchanged;
    // The new text of the group's path edit; nothing keeps the text.
    std::optional<std::string> editText;
    // Move the focus to the group's "Flash" radio.
    bool focusFlash = false;
};

// The group's "Flash" radio selected again, its edit emptied (or kept) and, when asked, the focus
// moved to it.
inline SourcePick SelectFlash(bool emptyEdit, bool focus) {
    SourcePick pick;
    pick.radio = SourceRadio::Flash;
    if (emptyEdit)
        pick.editText = std::string();
    pick.focusFlash = focus;
    return pick;
}

} // namespace tindrel
