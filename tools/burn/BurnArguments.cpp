/*
 * Registers the burn tool's command-line options with CLI11. Each option is bound to a
 * BurnArguments field and placed in a help group. AddBurnOptions first makes repeated options take
 * their last value, so every option added afterwards inherits that policy. ConflictingArguments
 * runs on the parsed result and reports the first combination CLI11 cannot rule out. IsPathOption
 * tells callers which option names take paths.
 */
#include "BurnArguments.h"

#include "DeviceLibraryOption.h"
#include "device/TindrelLib.h"
#include "device/sim/CameraBus.h"
#include "run/RunSteps.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace tindrel {
namespace {

// Option names, without dashes, whose values are paths. IsPathOption matches against them exactly.
constexpr std::array<std::string_view, 8> kPathOptions{"rom",        "parameters",    "sensor",
                                                       "descriptor", "all-in-one",    "target",
                                                       "work-dir",   "device-library"};

// A flag that is on unless --no-NAME (or NAME = false in a job file) turns it off.
void addOnFlag(CLI::App& app, const std::string& name, bool& flag, const std::string& what) {
    // CLI11's "!--no-NAME" form makes --no-NAME store false. When neither form is given, flag
    // keeps whatever value it had before parsing.
    app.add_flag("--" + name + ",!--no-" + name, flag, what + " (default: on)");
}

void addSources(CLI::App& app, BurnArguments& a) {
    // Group heading shown above these options in the help text.
    const auto* group = "Sources (none given: the camera's own)";
    app.add_option("--rom", a.romCode, "ROM code file (.src, .bin, .hex)")
        ->type_name("FILE")
        ->group(group);
    app.add_option("--parameters", a.parameters, "parameter file (.dat)")
        ->type_name("FILE")
        ->group(group);
    app.add_option("--sensor", a.sensorTable, "sensor initial table file (.txt or binary)")
        ->type_name("FILE")
        ->group(group);
    app.add_option("--descriptor", a.descriptor, "descriptor data file (.sdat or binary)")
        ->type_name("FILE")
        ->group(group);
    app.add_option("--all-in-one", a.allInOne, "all-in-one image file (all-in-one mode)")
        ->type_name("FILE")
        ->group(group);
    // Flags given here only set the field; the mode it implies is left to the callers of
    // ConflictingArguments.
    app.add_flag("--separate-sources", a.separateSources,
                 "the separate-sources mode (implied by a separate source file)")
        ->group(group);
    app.add_flag("--ez-go", a.ezGo,
                 "EZ GO: every source from the working folder's \"SF Data\", in the mode chosen")
        ->group(group);
}

void addSteps(CLI::App& app, BurnArguments& a) {
    const auto* group = "Steps and reservation";
    addOnFlag(app, "erase", a.erase, "ERASE");
    addOnFlag(app, "check", a.check, "CHECK, the blank check");
    addOnFlag(app, "prog", a.prog, "PROG");
    addOnFlag(app, "verify", a.verify, "VERIFY");
    addOnFlag(app, "burn", a.burnToDevice, "burn all sources into the flash (or EEPROM)");
    // addOnFlag takes no group, so the five flags are looked up by name and regrouped. A name that
    // differs from the one given to addOnFlag makes get_option throw.
    for (auto* option :
         {app.get_option("--erase"), app.get_option("--check"), app.get_option("--prog"),
          app.get_option("--verify"), app.get_option("--burn")})
        option->group(group);
    app.add_flag("--keep-serial", a.keepSerial, "keep the camera's serial number")->group(group);
    app.add_flag("--keep-manufacturer", a.keepManufacturer, "keep the manufacturer string")
        ->group(group);
    app.add_flag("--keep-defects", a.keepDefects, "keep the defect pixel positions")->group(group);
    app.add_flag("--keep-custom", a.keepCustom, "keep the custom space")->group(group);
    app.add_flag("--keep-descriptor", a.keepDescriptor, "keep the camera's descriptor data")
        ->group(group);
}

void addTargets(CLI::App& app, BurnArguments& a) {
    const auto* group = "Target files";
    app.add_option("--target", a.target,
                   "the target path (default: WORK-DIR/target/SOURCE, as the window starts)")
        ->type_name("PATH")
        ->group(group);
    app.add_flag("--save-all", a.saveAll, "save all sources into a file")->group(group);
    app.add_flag("--save-descriptor", a.saveDescriptor, "save the descriptor")->group(group);
    app.add_flag("--save-parameters", a.saveParameters, "save the parameters")->group(group);
    app.add_flag("--save-sensor", a.saveSensor, "save the sensor initial table")->group(group);
    app.add_flag("--save-defects", a.saveDefects, "save the defect pixel positions")->group(group);
}

void addRun(CLI::App& app, BurnArguments& a) {
    const auto* group = "Run";
    // Values outside kLoopCountMin to kLoopCountMax are rejected at parse time.
    app.add_option("--loop", a.loopCount, "Loop Test: this many passes (without: GO, one pass)")
        ->type_name("N")
        ->check(CLI::Range(kLoopCountMin, kLoopCountMax))
        ->group(group);
    // Maps the name, ignoring case, to its integer before storing it, and rejects any unknown
    // name. auto stores 0.
    app.add_option("--flash-type", a.flashTypeValue, "the flash type: auto, sst or pmc")
        ->transform(CLI::CheckedTransformer(std::map<std::string, int>{{"auto", 0},
                                                                       {"sst", flash_type::Sst},
                                                                       {"pmc", flash_type::Pmc}},
                                            CLI::ignore_case))
        ->type_name("TYPE")
        ->group(group);
    app.add_flag("--force-cpu-rate", a.forceCpuRate, "force the CPU rate to 12M")->group(group);
    addOnFlag(app, "auto-reset", a.autoReset, "reset the camera after a good run");
    // Regrouped by name for the same reason as the flags in addSteps.
    app.get_option("--auto-reset")->group(group);
    // IsMember accepts only yes or no.
    app.add_option("--answer-recovery", a.answerRecovery,
                   "the answer to the offer of a recovery copy (and every other question of the "
                   "run): yes or no (default: no)")
        ->check(CLI::IsMember({"yes", "no"}))
        ->type_name("ANSWER")
        ->group(group);
    app.add_option("--work-dir", a.workFolder,
                   "the working folder: recovery copies, run log, \"SF Data\" (default: the "
                   "current one)")
        ->type_name("DIR")
        ->group(group);
    app.add_flag("--json", a.json, "one JSON object per event instead of the terminal lines")
        ->group(group);
    app.add_option("--records", a.records,
                   "the records store every pass is written to: a postgresql:// URI for the "
                   "line's server, or a SQLite file (default: log/records.sqlite in the working "
                   "folder); keep a password in the standard password file, not here")
        ->type_name("STORE")
        ->group(group);
    app.add_option("--serial-pool", a.serialPool,
                   "serial-number mode: a camera whose serial number is not kept burns this "
                   "pool's next number (see tindrel-records pool)")
        ->type_name("POOL")
        ->group(group);
    app.add_option("--job", a.jobFile,
                   "a job file (TOML) with the same choices; the options given win over it")
        ->type_name("FILE")
        ->group(group);
}

void addStation(CLI::App& app, BurnArguments& a) {
    const auto* group = "Station";
    app.add_option("--ports", a.ports,
                   "burn the cameras of these ports of the simulated bus at once, one process "
                   "each: 1-8, 1,3,5")
        ->type_name("LIST")
        ->group(group);
    // Limited to 0 through kMaxBusPort.
    app.add_option("--port", a.port,
                   "burn the camera of this port (sets $TINDREL_SIM_PORT); wins over --ports")
        ->check(CLI::Range(0, kMaxBusPort))
        ->type_name("N")
        ->group(group);
    // Negative values are rejected at parse time.
    app.add_option("--port-timeout", a.portTimeout,
                   "the station ends a port's burn that takes longer than this (0: never)")
        ->check(CLI::NonNegativeNumber)
        ->type_name("SECONDS")
        ->group(group);
}

} // namespace

void AddBurnOptions(CLI::App& app, BurnArguments& arguments) {
    // Must come before any option is added. With TakeLast, an option given twice keeps its last
    // value instead of being an error.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    addSources(app, arguments);
    addSteps(app, arguments);
    addTargets(app, arguments);
    addRun(app, arguments);
    AddDeviceLibraryOption(app, arguments.deviceLibrary);
    addStation(app, arguments);
}

// Case-sensitive, and the name must carry no leading dashes.
bool IsPathOption(std::string_view name) {
    return std::find(kPathOptions.begin(), kPathOptions.end(), name) != kPathOptions.end();
}

// Checks run in order and the first conflict wins. For example, --all-in-one together with --ez-go
// reports the all-in-one message.
std::optional<std::string> ConflictingArguments(const BurnArguments& a) {
    if (!a.allInOne.empty() && (a.separateFiles() || a.separateSources))
        return "--all-in-one is the all-in-one mode; it excludes the separate sources";
    if (a.ezGo && (a.separateFiles() || !a.allInOne.empty()))
        return "--ez-go chooses every source itself; it takes no source file";
    // loopCount is tested for truth, so any --loop value given counts as a conflict.
    if (a.ezGo && a.loopCount)
        return "--ez-go runs one pass as GO does; it takes no --loop";
    // The file would replace the descriptor that --keep-descriptor asks to keep.
    if (!a.descriptor.empty() && a.keepDescriptor)
        return "a descriptor file and --keep-descriptor exclude each other";
    return std::nullopt;
}

} // namespace tindrel
