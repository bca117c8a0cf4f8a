#pragma once

#include "burn/BurnStep.h"
#include "model/TindrelModel.h"
#include "run/RunRecords.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tindrel {

// The "Save File" boxes and the target path, as the target files read them.
struct TargetOptions {
    bool saveAll = false;
    bool saveDescriptor = false;
    bool saveParameters = false;
    bool saveSensor = false;
    bool saveDefects = false;
    // The target path edit's text; with aioTargetFlag its last four characters are dropped.
    std::string targetPath;
    bool aioTargetFlag = false;
    // The three "Flash" radios of ROM code, parameters and sensor table, or the all-in-one
    // "Flash" radio, are selected: the all-in-one file is a copy of the device.
    bool deviceSources = false;

    // The boxes GO checks the target path for; the defect box is not among them.
    bool needsTargetPath() const {
        return saveAll || saveDescriptor || saveParameters || saveSensor;
    }
};

// The main window's choices a run reads, copied when it starts.
struct BurnOptions {
    StepFlags steps;
    // "Burn all sources into the FLASH" (or EEPROM).
    bool burnToDevice = true;
    // The ROM code "File:" radio is selected: the code is loaded from this file.
    std::optional<std::filesystem::path> romCodeFile;
    // The sensor "File:" radio is selected: the model's chosen file is loaded.
    bool sensorFromFile = false;
    bool forceCpuRate = false;
    int flashTypeValue = 0;
    bool autoReset = true;
    int loopCount = 1;
    ReservationBoxes boxes;
    TargetOptions targets;
    // The working directory recorded at start-up: the recovery copies and the run log live in
    // its folders "recovery" and "log".
    std::filesystem::path workingFolder;
    // The station's port the camera is plugged into; nothing outside a station. The recovery
    // copies are kept and offered per port.
    std::optional<int> stationPort;
    // The records store every pass is written to, and serial-number mode.
    RecordsOptions records;
};

// GO's refusal of a run with nothing to do or without a target path; nothing when it may start.
// Loop Test's check counts "Save Defect Pixel Pos" as a task of its own, which needs the target
// path like the other save boxes.
enum class DefectSaving { NoTask, Task };
std::optional<Message> RefuseBurn(const BurnOptions& options,
                                  DefectSaving defects = DefectSaving::NoTask);

// Milliseconds from any fixed point; the step times are differences of two readings.
using RunClock = std::function<std::chrono::milliseconds()>;
RunClock SteadyRunClock();

// The heartbeat's period between two progress steps.
inline constexpr std::chrono::milliseconds kHeartbeatPeriod{3000};

} // namespace tindrel
