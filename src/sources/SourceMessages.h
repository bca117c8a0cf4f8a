/*
 * Defines the SourceMessage ids and their text and icon rows. The table must list one row per id,
 * in enum order, which a compile-time check asserts. MessageRows maps this enum type to the table.
 * Only FileFormatError's text has a "%s", which takes the file name that SourceFailureMessage
 * passes.
 */
#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the source files read for a burn: the all-in-one source, the sensor tables and the
// descriptor data files.
enum class SourceMessage {
    IncorrectSourceFile,
    IncorrectSourceFileCode,
    // %s: the sensor table file's name.
    FileFormatError,
    SensorDataProcessError,
    IqDataProcessError,
    DefectTableVersion,
    LargerThanEeprom,
    LargerThan4K,
    DeviceParametersInvalid,
    CompositeHeaderError,
    CompositePartitionError,
    DescriptorDataProcessError,
    // Not a message: its value, 12, matches the number of rows in the table below.
    Count
};

// The rows must stay in the enum's order; adding an id means adding its row here and raising the
// size.
inline constexpr MessageTable<SourceMessage, 12> kSourceMessages{{
    {SourceMessage::IncorrectSourceFile, "Incorrect Source File", "", Icon::Error},
    {SourceMessage::IncorrectSourceFileCode, "Incorrect Source File (Code).", "", Icon::Error},
    {SourceMessage::FileFormatError, "%s file format error", "", Icon::Warning},
    {SourceMessage::SensorDataProcessError, "Sensor Data Process Error", "", Icon::Warning},
    {SourceMessage::IqDataProcessError, "IQ Data Process Error", "", Icon::Warning},
    {SourceMessage::DefectTableVersion, "Doesn't support this version of DefectSensorTable", "",
     Icon::Warning},
    {SourceMessage::LargerThanEeprom,
     "Parameters and sensor initial table size are greater than EEPROM size!", "", Icon::Warning},
    {SourceMessage::LargerThan4K, "Parameters and sensor initial table size are greater than 4K!",
     "", Icon::Warning},
    {SourceMessage::DeviceParametersInvalid,
     "Parameter is invalid! Please burn with parameter file!", "", Icon::Warning},
    {SourceMessage::CompositeHeaderError, "CompositeTableHeaderProcess Error!", "", Icon::Warning},
    {SourceMessage::CompositePartitionError, "CompositeTablePartitionProcess Error!", "",
     Icon::Warning},
    {SourceMessage::DescriptorDataProcessError, "Descriptor Data Process Error", "", Icon::Warning},
}};
// Fails the build when a row is missing or out of enum order.
static_assert(HasEveryRowInOrder(kSourceMessages));

constexpr const auto& MessageRows(SourceMessage) {
    return kSourceMessages;
}

} // namespace tindrel
