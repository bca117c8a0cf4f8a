#pragma once

#include "common/Result.h"
#include "device/Backend.h"
#include "image/BurnImage.h"
#include "params/ParameterState.h"
#include "run/BurnOptions.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tindrel {

// What the target files of a pass read, inside the pass's open connection.
struct TargetFileStep {
    TindrelLib& lib;
    BurnImage& image;
    const ParameterState& parameters;
    const RomVersion& version;
    // The storage kind the pass probed (compact backends); serial flash for the others.
    MemoryKind storage;
    const TargetOptions& targets;
    bool burnToDevice;
};

// Writes the files of the checked "Save File" boxes beside the target path, in the order
// all-in-one, descriptor, parameters, sensor table text, defect positions. Fails when the run
// must end: a device read failed, or a file could not be created or written (its message names
// the file).
Result<void> WriteTargetFiles(const TargetFileStep& step);

// Creates the folder the checked "Save File" boxes write into when it does not exist, so that a
// run finds out before the erase, not after the verify, that its files cannot be written. Fails
// with a message naming the first file when the folder cannot be made.
Result<void> PrepareTargetFolder(const TargetOptions& targets);

// The target path with the "_AIO" of an all-in-one target dropped.
std::string TargetBaseName(const TargetOptions& targets);

// The all-in-one image composed from the sections; StorageTail is the device's last 4 KiB for a
// compact serial flash. Empty for a compact camera without storage.
std::vector<std::uint8_t> ComposeTargetImage(const BurnImage& image,
                                             const ParameterState& parameters,
                                             const RomVersion& version, MemoryKind storage);

// The parameter file's bytes for the backend and storage kind.
std::vector<std::uint8_t> TargetParameterBytes(const BurnImage& image,
                                               const ParameterState& parameters,
                                               BackendClass backend, MemoryKind storage);

// The sensor table as text: each table of the directory form on a line of its own, counted from
// base; or the plain tables with their 0xFF runs cut after four bytes.
std::string SensorDirectoryText(std::span<const std::uint8_t> section, std::uint16_t base);
std::string PlainSensorText(std::span<const std::uint8_t> section);

// The storage address the directory's addresses count from.
std::uint16_t SensorTextBase(BackendClass backend, const ParameterState& parameters);

} // namespace tindrel
