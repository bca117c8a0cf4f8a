/*
 * Prepares a burn without a window. PrepareBurn creates the image, opens the camera once to read
 * its ROM version, backend and storage kind, and starts the model for that version. It then loads
 * the sources through EZ GO, through the separate-file pick functions, or through one all-in-one
 * pick, and records what was loaded in a SourceChoice. optionsOf turns that choice and the
 * arguments into BurnOptions; RefuseBurn then checks them, and a loop test also prepares its
 * storage. Each stage returns a burn_exit code, and the first code other than Success ends the
 * preparation.
 */
#include "BurnSetup.h"

#include "BurnExit.h"
#include "DeviceLibraryOption.h"
#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "model/CameraStart.h"
#include "params/ParameterFile.h"
#include "run/EzGo.h"
#include "run/LoopTestStart.h"
#include "sources/AllInOneFile.h"
#include "sources/DescriptorFile.h"
#include "sources/RomCodeFile.h"
#include "sources/SensorTableFile.h"

#include <cstdlib>
#include <optional>

namespace tindrel {
namespace {

// What the window's source groups show once the sources are chosen: which "File:" radio (or, for
// the descriptor, box) is selected, and the ROM code file the run loads.
struct SourceChoice {
    // True in the separate-sources mode, whether set by its flag or by any separate file path; it
    // decides how optionsOf derives deviceSources.
    bool separate = false;
    // Set only when a ROM code file was loaded, by a pick or by EZ GO; left empty, the ROM code
    // counts as the device's unless the storage is a compact EEPROM.
    std::optional<std::filesystem::path> romCode;
    bool parameters = false;
    bool sensor = false;
    bool descriptor = false;
    bool allInOne = false;
};

// The camera as the start-up finds it.
struct FoundCamera {
    RomVersion version;
    BackendClass backend = BackendClass::Fixed2048;
    // Only compact backends are probed, so every other backend keeps SerialFlash here.
    MemoryKind storage = MemoryKind::SerialFlash;
};

// Returns nothing when the open fails, when a compact backend's memory probe fails, or when the
// storage is None; only the last case sends a message of its own.
std::optional<FoundCamera> findCamera(TindrelLib& lib, MessageSink& sink) {
    DeviceConnection connection(lib, sink, InitFailureText::Capitalised);
    if (connection.open() != OpenStatus::Open)
        return std::nullopt;
    FoundCamera camera{connection.romVersion(), connection.backend(), MemoryKind::SerialFlash};
    if (IsCompactBackend(camera.backend)) {
        if (!connection.probeMemory())
            return std::nullopt;
        camera.storage = connection.memoryKind();
    }
    // The connection is closed before the storage check, so it is closed on the None path as well.
    connection.close();
    if (camera.storage == MemoryKind::None) {
        // The window disables GO for a camera without storage.
        sink.message(MessageOf(DeviceMessage::NoMemory));
        return std::nullopt;
    }
    return camera;
}

// The exit code of a source pick that did not load its file.
int pickExit(PickOutcome outcome) {
    // Outcomes that are about the camera give NoCamera (4) and Loaded gives Success. Every other
    // outcome falls through to NotStarted (5), including Count.
    switch (outcome) {
    case PickOutcome::NoCamera:
    case PickOutcome::CameraFailed:
    case PickOutcome::DeviceFailed:
    case PickOutcome::NotSplit:
        return burn_exit::NoCamera;
    case PickOutcome::Loaded:
        return burn_exit::Success;
    case PickOutcome::Cancelled:
    case PickOutcome::Unreadable:
    case PickOutcome::Refused:
    case PickOutcome::Count:
        break;
    }
    return burn_exit::NotStarted;
}

// The pick functions call the picker to get a path; this one returns the given path every time.
// The lambda captures the string by value, so it outlives the caller's argument.
FilePicker fileOf(const std::string& path) {
    return [path] { return std::optional<std::filesystem::path>(path); };
}

// The separate source files, through the functions the "File:" radios call, in EZ GO's order.
// The window offers no ROM code file for a compact EEPROM and a descriptor file for Fixed2048
// only.
int loadSeparateSources(TindrelLib& lib, MessageSink& sink, const BurnArguments& arguments,
                        const FoundCamera& camera, ModelState& state, SourceChoice& choice) {
    // This combination refuses a ROM code file here, and it also turns off the ROM-from-device
    // flag in optionsOf.
    const bool compactEeprom =
        IsCompactBackend(camera.backend) && camera.storage == MemoryKind::Eeprom;
    // Both refusals come before any file is loaded, so a mismatch leaves the image as it was and
    // gives BadArguments (2).
    if (!arguments.romCode.empty() && compactEeprom) {
        sink.message({"This camera's EEPROM takes no ROM code file.", "", Icon::Error});
        return burn_exit::BadArguments;
    }
    if (!arguments.descriptor.empty() && camera.backend != BackendClass::Fixed2048) {
        sink.message({"This camera's family takes no descriptor file.", "", Icon::Error});
        return burn_exit::BadArguments;
    }
    // Files load in the order ROM code, descriptor, parameters, sensor table. The first pick that
    // does not load returns at once, and the later files stay unloaded.
    if (!arguments.romCode.empty()) {
        const auto pick = PickRomCodeFile(lib, sink, fileOf(arguments.romCode), *state.image);
        if (pick.outcome != PickOutcome::Loaded)
            return pickExit(pick.outcome);
        choice.romCode = pick.path;
    }
    if (!arguments.descriptor.empty()) {
        const auto pick =
            PickDescriptorFile(true, sink, fileOf(arguments.descriptor), *state.image);
        // The descriptor and sensor picks have outcome types of their own, and any failure of
        // theirs maps straight to NotStarted (5), not through pickExit.
        if (pick.outcome != DescriptorPickOutcome::Loaded)
            return burn_exit::NotStarted;
        choice.descriptor = true;
    }
    if (!arguments.parameters.empty()) {
        const auto pick = LoadParameterFile(lib, sink, fileOf(arguments.parameters), *state.image,
                                            state.parameters);
        if (pick.outcome != PickOutcome::Loaded)
            return pickExit(pick.outcome);
        choice.parameters = true;
    }
    if (!arguments.sensorTable.empty()) {
        const auto pick =
            PickSensorTableFile(lib, sink, fileOf(arguments.sensorTable), state.sensorFile,
                                *state.image, state.timingDocument.get());
        if (pick.outcome != SensorPickOutcome::Picked)
            return burn_exit::NotStarted;
        choice.sensor = true;
    }
    return burn_exit::Success;
}

// With ezGo set, EZ GO alone chooses, even when file paths are given. Otherwise the separate mode
// loads the separate files; without it, an all-in-one file is loaded if one is given.
int chooseSources(TindrelLib& lib, MessageSink& sink, const BurnArguments& arguments,
                  const std::filesystem::path& workFolder, const FoundCamera& camera,
                  ModelState& state, SourceChoice& choice) {
    // A single separate path is enough: a sensor table alone makes separate true without the mode
    // flag.
    choice.separate = arguments.separateSources || arguments.separateFiles();
    state.choices.separateSourcesMode = choice.separate;
    if (choice.separate) {
        // Parameters saved from now on go to their own file, as the mode radio does.
        state.parameters.AioSourceFlag = false;
    }
    if (arguments.ezGo) {
        const EzGoOutcome outcome =
            ChooseEzGoSources({lib, sink, state, workFolder, choice.separate});
        // A source that EZ GO shows as not from a file clears its flag, so optionsOf counts it as
        // the device's.
        for (const EzGoShow& shown : outcome.shown) {
            switch (shown.source) {
            case EzGoSource::RomCode:
                choice.romCode = shown.fromFile ? std::optional(shown.path) : std::nullopt;
                break;
            case EzGoSource::Descriptor:
                choice.descriptor = shown.fromFile;
                break;
            case EzGoSource::Parameters:
                choice.parameters = shown.fromFile;
                break;
            case EzGoSource::Sensor:
                choice.sensor = shown.fromFile;
                break;
            case EzGoSource::AllInOne:
                choice.allInOne = shown.fromFile;
                break;
            }
        }
        // EZ GO decides for itself whether the burn starts; when it does not, the code is
        // NotStarted (5).
        return outcome.startBurn ? burn_exit::Success : burn_exit::NotStarted;
    }
    if (choice.separate)
        return loadSeparateSources(lib, sink, arguments, camera, state, choice);
    // With no all-in-one file and no separate mode, nothing is loaded: the run uses the device's
    // sources.
    if (arguments.allInOne.empty())
        return burn_exit::Success;
    const auto pick =
        PickAllInOneFile(lib, sink, fileOf(arguments.allInOne), *state.image, state.parameters);
    // The flag is set before the exit is chosen, but it is true only for Loaded, the one outcome
    // that continues.
    choice.allInOne = pick.outcome == PickOutcome::Loaded;
    return pickExit(pick.outcome);
}

// The window's choices as GO copies them.
BurnOptions optionsOf(const BurnArguments& a, const std::filesystem::path& workFolder,
                      const FoundCamera& camera, const SourceChoice& sources) {
    BurnOptions options;
    // Steps become 1 or 0 in the order erase, check, prog, verify; the defaults give {1, 1, 1, 1}.
    options.steps = {a.erase ? 1 : 0, a.check ? 1 : 0, a.prog ? 1 : 0, a.verify ? 1 : 0};
    options.burnToDevice = a.burnToDevice;
    options.romCodeFile = sources.romCode;
    options.sensorFromFile = sources.sensor;
    options.forceCpuRate = a.forceCpuRate;
    options.flashTypeValue = a.flashTypeValue;
    options.autoReset = a.autoReset;
    // A loaded descriptor file turns off keeping the device's descriptor, so both boxes are never
    // set together.
    options.boxes = {.serialNumber = a.keepSerial,
                     .manufacturer = a.keepManufacturer,
                     .defectPositions = a.keepDefects,
                     .customSpace = a.keepCustom,
                     .keepDescriptor = a.keepDescriptor && !sources.descriptor,
                     .descriptorFile = sources.descriptor};
    // The "Flash" radios: in the separate mode the ROM code's is cleared on a compact EEPROM.
    const bool romFromDevice = !sources.romCode && !(IsCompactBackend(camera.backend) &&
                                                     camera.storage == MemoryKind::Eeprom);
    // In the separate mode, deviceSources needs the ROM code, the parameters and the sensor table
    // all from the device; the descriptor does not count. In the all-in-one mode, it is true when
    // no all-in-one file was loaded.
    options.targets = {
        .saveAll = a.saveAll,
        .saveDescriptor = a.saveDescriptor,
        .saveParameters = a.saveParameters,
        .saveSensor = a.saveSensor,
        .saveDefects = a.saveDefects,
        .targetPath = a.target.empty() ? (workFolder / "target" / "SOURCE").string() : a.target,
        .aioTargetFlag = false,
        .deviceSources = sources.separate ? romFromDevice && !sources.parameters && !sources.sensor
                                          : !sources.allInOne};
    options.workingFolder = workFolder;
    options.stationPort = a.port;
    // Without a loop count, there is a single pass, as GO runs.
    options.loopCount = a.loopCount.value_or(1);
    // The library comes from the argument or the environment variable. Only its file name goes
    // into the records, and that name is empty when there is none.
    const auto library = ChosenDeviceLibrary(a.deviceLibrary, std::getenv(kDeviceLibraryVariable));
    options.records = {{a.records}, a.serialPool, library ? library->filename().string() : ""};
    return options;
}

} // namespace

// The order matters: image, camera, model, sources, options, refusals, loop storage. Each later
// stage writes into or reads what the earlier ones left in burn.state.
int PrepareBurn(TindrelLib& lib, MessageSink& sink, const BurnArguments& arguments,
                const std::filesystem::path& workFolder, PreparedBurn& burn) {
    burn.state.image = BurnImage::Create(sink);
    // Without an image there is nothing for the picks to load into, so this gives Failed (1).
    if (!burn.state.image)
        return burn_exit::Failed;
    const auto camera = findCamera(lib, sink);
    if (!camera)
        return burn_exit::NoCamera;
    // The model starts before the sources load, because the picks write into the state's image,
    // parameters and sensor file.
    StartModelForCamera(burn.state, camera->version);
    SourceChoice sources;
    if (const int exit =
            chooseSources(lib, sink, arguments, workFolder, *camera, burn.state, sources);
        exit != burn_exit::Success)
        return exit;
    burn.options = optionsOf(arguments, workFolder, *camera, sources);
    // The state's choices take the same steps, flash type and CPU rate as the options, so both
    // views agree.
    burn.state.choices.steps = burn.options.steps;
    burn.state.choices.flashTypeValue = burn.options.flashTypeValue;
    burn.state.choices.forceCpuRate = burn.options.forceCpuRate;
    const bool loopTest = arguments.loopCount.has_value();
    // A loop test is checked with DefectSaving::Task and a plain run with NoTask. A refusal sends
    // its message and gives Refused (3).
    if (const auto refusal =
            RefuseBurn(burn.options, loopTest ? DefectSaving::Task : DefectSaving::NoTask)) {
        sink.message(*refusal);
        return burn_exit::Refused;
    }
    // The last argument is true when the separate mode takes its parameters from the device. A
    // failure gives NoCamera (4).
    if (loopTest && !PrepareLoopTestStorage(lib, sink, *burn.state.image, burn.state.parameters,
                                            sources.separate && !sources.parameters))
        return burn_exit::NoCamera;
    // The loop count is set on the image only after every check has passed; for a plain run it is
    // 1.
    burn.state.image->LoopCount = burn.options.loopCount;
    return burn_exit::Success;
}

} // namespace tindrel
