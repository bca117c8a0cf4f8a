/*
 * Lists the parameter editor's messages and gives each one its text and icon in one compile-time
 * table, which MessageRows hands to the shared message code. The rows sit in enumerator order, so
 * an enumerator's value is its row's index.
 */
#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the parameter editor and its pages.
enum class EditorMessage {
    SaveWithGo,
    TypeInvalid,
    StringsPassEeprom,
    S3S4InfoPassesEeprom,
    AeParamInvalid,
    PowerLineMissing,
    SampleFrequencyListFull,
    SampleFrequencyEmpty,
    SampleFrequencyNotDigits,
    SampleFrequencyExists,
    SampleFrequencyIllegal,
    NoItemToDelete,
    ListCannotBeEmpty,
    NoItemSelected,
    HidReportEmpty,
    HidReportTooLong,
    // Count follows the last message and equals the table's row count of 16. A new message needs
    // an enumerator above Count, a row at the same position and a larger table size.
    Count
};

// Each row gives the message, its text, an empty second string and its icon; only AeParamInvalid
// uses Icon::Error. The SampleFrequencyIllegal text has two %s, the rejected value and the list of
// legal values, so its caller must supply both strings.
inline constexpr MessageTable<EditorMessage, 16> kEditorMessages{{
    {EditorMessage::SaveWithGo, "Please click \"GO\" button to save to ROM", "", Icon::Warning},
    {EditorMessage::TypeInvalid, "Parameter is invalid! Please check again!", "", Icon::Warning},
    {EditorMessage::StringsPassEeprom,
     "Parameters size is greater than EEPROM size! Please check again!", "", Icon::Warning},
    {EditorMessage::S3S4InfoPassesEeprom,
     "Parameters and S3/S4 info size are greater than EEPROM size! Please check again!", "",
     Icon::Warning},
    {EditorMessage::AeParamInvalid, "AEParam Must Be 0 or 1 !!", "", Icon::Error},
    {EditorMessage::PowerLineMissing, "Power Line Frequency Input Error!", "", Icon::Warning},
    {EditorMessage::SampleFrequencyListFull, "Error: you cannot add samp-freq any more!", "",
     Icon::Warning},
    {EditorMessage::SampleFrequencyEmpty, "Please input a value!", "", Icon::Warning},
    {EditorMessage::SampleFrequencyNotDigits, "Please input a digit value!", "", Icon::Warning},
    {EditorMessage::SampleFrequencyExists, "This value has exist!", "", Icon::Warning},
    {EditorMessage::SampleFrequencyIllegal,
     "%s Hz is not a legal sample frequency! Legal values (Hz): %s", "", Icon::Warning},
    {EditorMessage::NoItemToDelete, "No item to delete!", "", Icon::Warning},
    {EditorMessage::ListCannotBeEmpty, "ListBox cannot be empty!", "", Icon::Warning},
    {EditorMessage::NoItemSelected, "Please select one item!", "", Icon::Warning},
    {EditorMessage::HidReportEmpty, "Warning: The count of valid data in HID-RPT is Zero!", "",
     Icon::Warning},
    {EditorMessage::HidReportTooLong,
     "The length of HID_RPT overstep limit(240 Byte), there only save 240 Byte!", "",
     Icon::Warning},
}};
static_assert(HasEveryRowInOrder(kEditorMessages));

// The parameter only selects this overload by its type, and its value is unused, because a single
// table holds every EditorMessage.
constexpr const auto& MessageRows(EditorMessage) {
    return kEditorMessages;
}

} // namespace tindrel
