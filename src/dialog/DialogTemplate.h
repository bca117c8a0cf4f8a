#pragma once

#include <string>
#include <vector>

namespace tindrel {

using ControlId = int;

// Controls that nothing addresses (frames, fixed labels) share this id.
inline constexpr ControlId kStaticId = -1;

// The commands every dialog knows: Enter on a window without a default button, and the close box
// (and Escape, unless the template ignores it).
inline constexpr ControlId kIdOk = 1;
inline constexpr ControlId kIdCancel = 2;

enum class ControlKind {
    PushButton,
    DefaultButton,
    CheckBox,
    Radio,
    Edit,
    Label,
    GroupBox,
    Bar,
    DropDown,
    ListBox,
    Progress,
    Slider,
    Tree,
    TabSheet,
};

// Start-state and appearance flags of a control template; combine with |.
using StyleFlags = unsigned;
namespace style {
inline constexpr StyleFlags None = 0;
inline constexpr StyleFlags Hidden = 1u << 0;
inline constexpr StyleFlags Disabled = 1u << 1;
inline constexpr StyleFlags Checked = 1u << 2;
inline constexpr StyleFlags ReadOnly = 1u << 3;
inline constexpr StyleFlags MultiLine = 1u << 4;
// A bar drawn grey instead of black.
inline constexpr StyleFlags Grey = 1u << 5;
// An edit whose text is drawn in a fixed-width font (command tables, columns of hex bytes).
inline constexpr StyleFlags FixedFont = 1u << 6;
} // namespace style

// Geometry in dialog units: a quarter of the average character width horizontally, an eighth of
// the character height vertically, so a layout scales with the font and the screen.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ControlTemplate {
    ControlId id = kStaticId;
    ControlKind kind = ControlKind::Label;
    std::string caption{};
    Rect rect{};
    StyleFlags style = style::None;
    // Radios with the same non-zero group number are mutually exclusive.
    int group = 0;
    // Most characters a user may type into an edit; 0 means no limit.
    int textLimit = 0;
};

// What the Escape key does in a window. The close box and the system menu's Close send kIdCancel
// whatever the choice.
enum class EscapeKey {
    Cancels, // sends kIdCancel
    Ignored, // nothing: a window that a quick Escape must not close
};

struct DialogTemplate {
    int id = 0;
    std::string title{};
    Rect rect{};
    std::vector<ControlTemplate> controls{};
    EscapeKey escape = EscapeKey::Cancels;
    // The window may be made smaller than its template; it then scrolls, arrows and wheel in
    // steps of 60 pixels.
    bool scrolls = false;
};

} // namespace tindrel
