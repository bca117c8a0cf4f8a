/*
 * Lists the config and table editors' messages with one table row per enumerator. A static_assert
 * checks the table against the enum's order. MessageRows lets message code find this table from
 * any value of the enum by overload.
 */
#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the config editor and the two table editors.
enum class SubEditorMessage {
    // The config editor's alignment rules, checked when it saves a resolution's config.
    OutputWidthNot16,
    OutputHeightNot8,
    OutputHStartNot2,
    OutputVStartNot2,
    InputWidthNot8,
    InputHeightNot4,
    InputHStartNot4,
    // A second width rule with a different divisor, kept as its own message.
    InputWidthNot2,
    InputHeightNot2,
    InitialTableIndexError,
    // The config editor's checks of a frame rate's or a still's config.
    PayloadHsOver800,
    FrameSizeIsZero,
    FrameRateTableIndexError,
    // Commands without a current config or table.
    SelectConfigFirst,
    SelectInitialTableFirst,
    SelectFrameRateTableFirst,
    // %d: the config the tree still names.
    ConfigInUse,
    // Not a message: the count of enumerators, which matches the table's 17 rows.
    Count
};

// Rows must stay in enumerator order; adding a message means adding its row here at the same
// position and raising the size.
inline constexpr MessageTable<SubEditorMessage, 17> kSubEditorMessages{{
    {SubEditorMessage::OutputWidthNot16, "Output Window Width Is Not A Multiple Of 16 !!", "",
     Icon::Warning},
    {SubEditorMessage::OutputHeightNot8, "Output Window Height Is Not A Multiple Of 8 !!", "",
     Icon::Warning},
    {SubEditorMessage::OutputHStartNot2, "Output Window HStart Is Not A Multiple Of 2 !!", "",
     Icon::Warning},
    {SubEditorMessage::OutputVStartNot2, "Output Window VStart Is Not A Multiple Of 2 !!", "",
     Icon::Warning},
    {SubEditorMessage::InputWidthNot8, "Input Window Width Is Not A Multiple Of 8 !!", "",
     Icon::Warning},
    {SubEditorMessage::InputHeightNot4, "Input Window Height Is Not A Multiple Of 4 !!", "",
     Icon::Warning},
    {SubEditorMessage::InputHStartNot4, "Input Window HStart Is Not A Multiple Of 4 !!", "",
     Icon::Warning},
    {SubEditorMessage::InputWidthNot2, "Input Window Width Is Not A Multiple Of 2 !!", "",
     Icon::Warning},
    {SubEditorMessage::InputHeightNot2, "Input Window Height Is Not A Multiple Of 2 !!", "",
     Icon::Warning},
    {SubEditorMessage::InitialTableIndexError, "Initial Table Index Error !!", "", Icon::Warning},
    {SubEditorMessage::PayloadHsOver800, "Pay Load Size HS Is Over 800 !!", "", Icon::Warning},
    {SubEditorMessage::FrameSizeIsZero, "Frame Size Is 0 !!", "", Icon::Warning},
    {SubEditorMessage::FrameRateTableIndexError, "Frame Rate Table Index Error !!", "",
     Icon::Warning},
    {SubEditorMessage::SelectConfigFirst, "Please Select Configs No. First !!", "", Icon::Warning},
    {SubEditorMessage::SelectInitialTableFirst, "Please Select Initial Table No. First !!", "",
     Icon::Warning},
    {SubEditorMessage::SelectFrameRateTableFirst, "Please Select Frame Rate Table No. First !!", "",
     Icon::Warning},
    {SubEditorMessage::ConfigInUse,
     "Config %d Is Used By The Timing Table !! Delete Its Place In The Tree First !!", "",
     Icon::Warning},
}};
static_assert(HasEveryRowInOrder(kSubEditorMessages));

// Chosen by the parameter's type alone, so the value passed is never read.
constexpr const auto& MessageRows(SubEditorMessage) {
    return kSubEditorMessages;
}

} // namespace tindrel
