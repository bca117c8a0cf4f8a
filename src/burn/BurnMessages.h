/*
 * Lists the burn steps' messages and the table that gives each one its text, an empty second text
 * and a warning icon. MessageRows lets a lookup that is given a BurnMessage reach this table. The
 * static_assert runs HasEveryRowInOrder over the table at compile time, so adding an enumerator
 * needs a row in the matching place and a larger row count.
 */
#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the burn steps: the comparisons of the verify and the composition's own refusals.
enum class BurnMessage {
    RomCodeCompare,
    ParametersCompare,
    SensorDataCompare,
    DescriptorDataCompare,
    CustomSpaceCompare,
    DefectPositionCompare,
    FirstBytesCompare,
    WholeEepromCompare,
    ApplicationParametersCompare,
    DriverParametersCompare,
    VideoControlCompare,
    DescriptorNotBurned,
    SensorTableProcess,
    // Count is no message of its own. It closes the enum, and the 13 enumerators before it match
    // the table's 13 rows.
    Count
};

// The row count 13 must change whenever an enumerator is added or removed before Count.
inline constexpr MessageTable<BurnMessage, 13> kBurnMessages{{
    {BurnMessage::RomCodeCompare, "Rom Code Compare Fail!", "", Icon::Warning},
    {BurnMessage::ParametersCompare, "Parameters Compare Fail!", "", Icon::Warning},
    {BurnMessage::SensorDataCompare, "Sensor Data Compare Fail!", "", Icon::Warning},
    {BurnMessage::DescriptorDataCompare, "Descriptor Data Compare Fail!", "", Icon::Warning},
    {BurnMessage::CustomSpaceCompare, "Custom Space Compare Fail!", "", Icon::Warning},
    {BurnMessage::DefectPositionCompare, "Defect Position Compare Fail!", "", Icon::Warning},
    {BurnMessage::FirstBytesCompare, "The First 16 bytes Data Compare Fail!", "", Icon::Warning},
    {BurnMessage::WholeEepromCompare, "Data Compare Fail!", "", Icon::Warning},
    {BurnMessage::ApplicationParametersCompare, "Application Parameters Compare Fail!", "",
     Icon::Warning},
    {BurnMessage::DriverParametersCompare, "Driver Parameters Compare Fail!", "", Icon::Warning},
    {BurnMessage::VideoControlCompare, "Video Control Data Compare Fail!", "", Icon::Warning},
    {BurnMessage::DescriptorNotBurned,
     "Parameters or Timing Table Is Empty!! The Descriptor Would Not Be Burned!!", "",
     Icon::Warning},
    {BurnMessage::SensorTableProcess, "Sensor Inite Table Process Error !!", "", Icon::Warning},
}};
static_assert(HasEveryRowInOrder(kBurnMessages));

// The unnamed parameter only selects this overload by type, so a generic lookup given any
// BurnMessage returns kBurnMessages.
constexpr const auto& MessageRows(BurnMessage) {
    return kBurnMessages;
}

} // namespace tindrel
