#pragma once

#include "common/Message.h"

namespace tindrel {

// What the ASIC settings editor and the XU editor tell the user. Every id has its row in
// kSettingsEditorMessages, in order.
enum class SettingsEditorMessage {
    SenRateForbidden,
    GuidFormatError,
    Count,
};

inline constexpr MessageTable<SettingsEditorMessage, 2> kSettingsEditorMessages{{
    {SettingsEditorMessage::SenRateForbidden, "SEN_RATE Can Not Be 3, 5 or 7 !!", "",
     Icon::Warning},
    {SettingsEditorMessage::GuidFormatError, "GUID Format Error !!", "", Icon::Warning},
}};
static_assert(HasEveryRowInOrder(kSettingsEditorMessages));

constexpr const auto& MessageRows(SettingsEditorMessage) {
    return kSettingsEditorMessages;
}

} // namespace tindrel
