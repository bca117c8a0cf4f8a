#pragma once

#include "burn/BurnStep.h"

namespace tindrel {

// Reads into the burn image, before the erase, every piece of device data the burn must keep:
// what no source replaces (ROM code, parameters, sensor table, descriptor data) and what the
// Reservation boxes keep (the serial number and manufacturer strings, the defect positions, the
// custom space). On the compact backends it also grafts the device's strings into a parameter
// file's block and moves the sensor table's directory behind the block; a directory whose
// addresses do not rise strictly clears BurnSensorTable. Device data are untrusted: a length
// that would take a read or a copy out of its section or its storage area fails the step with
// the message closest to it.
Result<void> BackupDeviceData(const BurnStep& step);

// The two halves, one per backend family.
Result<void> BackupFixedDeviceData(const BurnStep& step, const RomVersion& version);
Result<void> BackupCompactDeviceData(const BurnStep& step, const RomVersion& version);

} // namespace tindrel
