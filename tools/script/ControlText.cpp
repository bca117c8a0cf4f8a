/*
 * Turns a control's state into the text the script tool prints when dumping a window: a kind name,
 * quoted texts, and the flags and values that matter for that kind. Tree controls are held as a
 * flat item list linked by parent ids. They are written as indented lines below the control's own
 * line.
 */
#include "ControlText.h"

#include "dialog/Quote.h"

#include <array>

namespace tindrel {

std::string_view KindName(ControlKind kind) {
    static constexpr std::array<std::string_view, 14> names{
        "button", "default-button", "check-box", "radio",    "edit",   "label", "group",
        "bar",    "drop-down",      "list-box",  "progress", "slider", "tree",  "tab-sheet"};
    // Indexes by the enum's value, so the array order must match ControlKind. at() throws
    // std::out_of_range for any value past the fourteen names.
    return names.at(static_cast<std::size_t>(kind));
}

std::string QuotedWords(const std::vector<std::string>& texts) {
    std::string words;
    for (const std::string& text : texts) {
        words += (words.empty() ? "" : " ") + Quote(text);
    }
    return words;
}

namespace {

void DescribeTree(const ControlState& control, TreeItemId parent, int depth, std::string& text) {
    for (const TreeItem& item : control.tree) {
        if (item.parent != parent) {
            continue;
        }
        // Children of parent are found by scanning the whole flat list. Each level adds two blanks
        // to the two every item line starts with, so depth 1 gives four.
        text += "\n  " + std::string(static_cast<std::size_t>(depth) * 2, ' ') + Quote(item.text);
        text += item.bold ? " bold" : "";
        text += item.id == control.selectedItem ? " selected" : "";
        DescribeTree(control, item.id, depth + 1, text);
    }
}

} // namespace

std::string DescribeControl(const ControlState& control) {
    std::string text = control.id == kStaticId ? std::string("-") : std::to_string(control.id);
    text += " " + std::string(KindName(control.kind)) + " " + Quote(control.text);
    text += control.shown ? " shown" : " hidden";
    text += control.enabled ? " enabled" : " disabled";
    switch (control.kind) {
    case ControlKind::CheckBox:
    case ControlKind::Radio:
        text += control.checked ? " checked" : " unchecked";
        break;
    case ControlKind::Edit:
        text += control.readOnly ? " read-only" : "";
        break;
    case ControlKind::DropDown:
    case ControlKind::ListBox:
    case ControlKind::TabSheet:
        // An empty list yields "items selected N" with a single blank; otherwise the quoted
        // entries follow "items ".
        text +=
            " items" + std::string(control.items.empty() ? "" : " ") + QuotedWords(control.items);
        text += " selected " + std::to_string(control.selection);
        break;
    case ControlKind::Progress:
    case ControlKind::Slider:
        text += " range " + std::to_string(control.rangeMin) + " " +
                std::to_string(control.rangeMax) + " pos " + std::to_string(control.pos);
        break;
    case ControlKind::Tree:
        DescribeTree(control, kNoTreeItem, 0, text);
        break;
    default:
        break;
    }
    return text;
}

} // namespace tindrel
