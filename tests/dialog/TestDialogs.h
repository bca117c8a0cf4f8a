/*
 * Supplies the dialog templates that the dialog tests build windows from: named control ids, a
 * window template using each of them, and a small page template for tab sheets. Tests reach
 * controls only through these ids, and the verbose host log prints the template captions. A
 * changed id, caption or entry therefore changes what the tests click, read and expect in that
 * log.
 */
#pragma once

#include "dialog/Dialog.h"

namespace tindrel::test {

// A small window with one control of every kind, for the framework and host tests.
namespace ids {
// Tests look controls up by these ids, and each one names exactly one entry of EveryKindLayout.
inline constexpr ControlId Button = 1001;
inline constexpr ControlId Go = 1002;
inline constexpr ControlId Check = 1003;
inline constexpr ControlId RadioA = 1004;
inline constexpr ControlId RadioB = 1005;
inline constexpr ControlId RadioC = 1006;
inline constexpr ControlId Edit = 1007;
inline constexpr ControlId Notes = 1008;
inline constexpr ControlId Label = 1009;
inline constexpr ControlId Bar = 1010;
inline constexpr ControlId List = 1011;
inline constexpr ControlId Box = 1012;
inline constexpr ControlId Progress = 1013;
inline constexpr ControlId Slider = 1014;
inline constexpr ControlId Tree = 1015;
inline constexpr ControlId Tabs = 1016;
inline constexpr ControlId Hidden = 1017;
inline constexpr ControlId Other = 1018;
} // namespace ids

// The template holds its id 200, caption, bounds and controls. Each control gives an id, kind,
// text and rectangle, then optional style and two numbers. The radio entries give 1, 1 and 2 for
// the first of these, so RadioC differs from the other two.
inline DialogTemplate EveryKindLayout() {
    using K = ControlKind;
    // "Every Kind" is the caption the verbose host log prints for changes to this window's
    // controls.
    return {
        200,
        "Every Kind",
        {0, 0, 320, 230},
        {
            {kStaticId, K::GroupBox, "Choices", {7, 7, 150, 70}},
            {ids::Check, K::CheckBox, "Keep", {14, 20, 60, 10}, style::Checked},
            {ids::RadioA, K::Radio, "Alpha", {14, 34, 50, 10}, style::Checked, 1},
            {ids::RadioB, K::Radio, "Beta", {14, 46, 50, 10}, style::None, 1},
            {ids::RadioC, K::Radio, "Gamma", {14, 58, 50, 10}, style::None, 2},
            {ids::Label, K::Label, "Path", {80, 20, 30, 8}},
            {ids::Edit, K::Edit, "", {80, 32, 70, 12}, style::None, 0, 4},
            {ids::Notes,
             K::Edit,
             "line 1\r\nline 2",
             {80, 48, 70, 24},
             style::MultiLine | style::ReadOnly},
            {ids::Bar, K::Bar, "", {7, 82, 306, 2}, style::Grey},
            {ids::List, K::DropDown, "", {165, 7, 70, 60}},
            {ids::Box, K::ListBox, "", {165, 25, 70, 50}},
            {ids::Progress, K::Progress, "", {7, 90, 306, 10}},
            {ids::Slider, K::Slider, "", {7, 104, 150, 14}},
            {ids::Tree, K::Tree, "", {7, 122, 150, 80}},
            {ids::Tabs, K::TabSheet, "", {165, 122, 148, 80}},
            {ids::Button, K::PushButton, "Apply", {242, 7, 70, 14}},
            {ids::Go, K::DefaultButton, "GO", {242, 25, 70, 14}},
            {ids::Hidden, K::PushButton, "Secret", {242, 43, 70, 14}, style::Hidden},
            {ids::Other, K::PushButton, "Later", {242, 61, 70, 14}, style::Disabled},
            {kIdCancel, K::PushButton, "Close", {242, 208, 70, 14}},
        },
    };
}

// A page shown inside a tab sheet.
inline DialogTemplate PageLayout(int id, const char* caption) {
    // The check box shows the page caption as its text. Ids 2001 and 2002 are the ones tests
    // address on a page.
    return {id,
            caption,
            {0, 0, 140, 60},
            {{2001, ControlKind::CheckBox, caption, {7, 7, 100, 10}},
             {2002, ControlKind::Edit, "", {7, 22, 100, 12}}}};
}

} // namespace tindrel::test
