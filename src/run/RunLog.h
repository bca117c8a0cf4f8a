#pragma once

#include "common/Result.h"
#include "device/Backend.h"
#include "run/WallTime.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tindrel {

// The run log under the working folder: one line per pass, for the line's record of which
// cameras passed and what they were burned with.
inline constexpr const char* kRunLogFolder = "log";
inline constexpr const char* kRunLogName = "runs.csv";

// One pass as the log records it.
struct RunLogLine {
    WallTime start;
    std::chrono::milliseconds duration{};
    RomVersion version;
    BackendClass backend = BackendClass::Fixed2048;
    MemoryKind storage = MemoryKind::SerialFlash;
    // String 2 of the burned parameter block; empty when it holds none.
    std::string serialNumber;
    // "SUCCESS", or the failing step and the messages it showed.
    std::string result;
    // CRC-16 of the image composed from the sections, as the all-in-one target file holds it.
    std::uint16_t imageCrc = 0xFFFF;
    // The recovery copy the pass kept, relative to the working folder; empty when none.
    std::string recoveryFile;
};

// The names of the log's fields, as its header holds them.
std::vector<std::string> RunLogFieldNames();
// Milliseconds as the log shows a duration: seconds with two decimals.
std::string SecondsField(std::int64_t milliseconds);

// The log's fields, every one quoted as CSV (quotes inside doubled), ending in "\r\n".
std::string RunLogHeader();
std::string RunLogRow(const RunLogLine& line);

// The ROM version as the log shows it: the five tag characters (one outside printable ASCII as
// '.'), then the three version bytes in hex: "694R0,01,20,05".
std::string RomVersionField(const RomVersion& version);

// The image's CRC-16 as the log shows it: four upper-case hex digits.
std::string ImageCrcField(std::uint16_t crc);
// Fields quoted as CSV (quotes inside doubled), separated by commas, ending in "\r\n".
std::string CsvRow(const std::vector<std::string>& fields);

// Appends the line to log/runs.csv in one write flushed to the disk, with the header first when
// the file is new; creates the folder, flushed into the one above it. Several processes may append
// at once: every line lands whole and the header once, first. Fails with "The run log PATH could
// not be written: ...".
Result<void> AppendRunLog(const std::filesystem::path& workingFolder, const RunLogLine& line);

} // namespace tindrel
