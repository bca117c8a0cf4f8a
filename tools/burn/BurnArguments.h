#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace tindrel {

// Every choice the main window offers for a burn, as tindrel-burn's options (and a job file's
// keys: the long option names without their dashes).
struct BurnArguments {
    // Sources: files in the separate-sources mode, or one all-in-one file; none: the device's.
    std::string romCode;
    std::string parameters;
    std::string sensorTable;
    std::string descriptor;
    std::string allInOne;
    bool separateSources = false;
    // EZ GO: the sources from the working folder's "SF Data".
    bool ezGo = false;
    // Reservation.
    bool keepSerial = false;
    bool keepManufacturer = false;
    bool keepDefects = false;
    bool keepCustom = false;
    bool keepDescriptor = false;
    // Steps.
    bool erase = true;
    bool check = true;
    bool prog = true;
    bool verify = true;
    bool burnToDevice = true;
    // Target files: empty target is the working folder's "target/SOURCE", as the window starts.
    std::string target;
    bool saveAll = false;
    bool saveDescriptor = false;
    bool saveParameters = false;
    bool saveSensor = false;
    bool saveDefects = false;
    // Loop Test's count; nothing: one pass as GO runs it.
    std::optional<int> loopCount;
    int flashTypeValue = 0;
    bool forceCpuRate = false;
    bool autoReset = true;
    // The answer to every question the run asks: "yes" or "no".
    std::string answerRecovery = "no";
    bool json = false;
    // The working folder: recovery copies, the run log, "SF Data"; empty: the current one.
    std::string workFolder;
    std::string deviceLibrary;
    std::string jobFile;
    // The records store (empty: the working folder's SQLite file) and serial-number mode's pool.
    std::string records;
    std::string serialPool;
    // The station's ports ("1-8", "1,3,5"), and the one port of a single burn.
    std::string ports;
    std::optional<int> port;
    // The station's limit for one camera's burn, in seconds; 0: none.
    int portTimeout = 0;

    bool separateFiles() const {
        return !romCode.empty() || !parameters.empty() || !sensorTable.empty() ||
               !descriptor.empty();
    }
};

// Adds the options; a value given twice (the job file's, then the command line's) takes the last.
void AddBurnOptions(CLI::App& app, BurnArguments& arguments);

// The option names whose values are paths: a job file's relative paths count from its folder.
bool IsPathOption(std::string_view name);

// What the options allow together; nothing when they may run, else the reason.
std::optional<std::string> ConflictingArguments(const BurnArguments& arguments);

} // namespace tindrel
