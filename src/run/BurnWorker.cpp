#include "run/BurnWorker.h"

#include "burn/BackupDeviceData.h"
#include "burn/ComposeAndProgram.h"
#include "burn/VerifyImage.h"
#include "common/Barrier.h"
#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "image/Crc16.h"
#include "run/Crc16Step.h"
#include "run/FileDigest.h"
#include "run/Heartbeat.h"
#include "run/KeptAreas.h"
#include "run/PassRecords.h"
#include "run/RecordsMessages.h"
#include "run/RecoveryCopy.h"
#include "run/RecoveryMessages.h"
#include "run/RunMessages.h"
#include "run/RunSteps.h"
#include "run/SerialNumberText.h"
#include "run/StorageImageLibrary.h"
#include "run/TargetFiles.h"
#include "run/WholeStorage.h"
#include "sources/RomCodeFile.h"
#include "sources/SensorTableFile.h"
#include "timing/TimingBackend.h"
#include "tools/CpuRate.h"
#include "tools/EraseCheck.h"
#include "tools/ToolMessages.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace tindrel {
namespace {

// Parameter block bytes handed to SetWriteProtect before the erase.
constexpr std::size_t kCompactProtectionOffset = 0x0F;
constexpr std::size_t kFixedProtectionOffset = 0x34;

// Runs f and lets go of whatever it throws: for the parts of a failure's report and of the
// restore, each of which must not keep the next from running.
template <typename F> void Quietly(F&& f) {
    (void)FailureOf(std::forward<F>(f));
}

std::string LoopLeftText(int left) {
    char text[32];
    std::snprintf(text, sizeof text, kLoopLeftCaption, left);
    return text;
}

// One run, from the connection to the end-of-run restore.
class Worker {
public:
    explicit Worker(const BurnRun& run)
        : run_(run), options_(run.options), observer_(run.observer), lib_(run.lib),
          image_(*run.state.image), connection_(run.lib, run.observer, InitFailureText::Lower),
          heartbeat_([&observer = run.observer] { observer.progressStep(); }, run.heartbeatPeriod),
          store_(run.options.records, run.options.workingFolder, run.observer),
          records_(run.options.workingFolder, run.observer, store_,
                   {HostName(), run.options.stationPort}) {}

    bool run();

private:
    // How far the start went: the restore follows once the late loads are done.
    enum class Start { WithoutRestore, RestoreOnly, Passes };
    Start start();
    void stopOnFailure(const std::string& what);
    void runPasses();
    bool pass();
    bool erase();
    bool eraseFlash(std::size_t protectionOffset);
    bool keepDeviceData();
    bool backup(TindrelLib& from);
    std::optional<RecoveryHold> offerCopy(std::span<const std::uint8_t> stored,
                                          std::vector<std::uint8_t>& bytes);
    Result<void> saveCopy(std::span<const std::uint8_t> stored);
    Result<void> beforeWriting();
    Result<void> giveSerialNumber();
    std::vector<SourceDigest> sourceDigests() const;
    void enterPart(PassPart part);
    bool endPass(bool passed);
    bool check();
    bool prog();
    bool verify();
    void endWithoutRestore();
    void endOfRun();
    void resetDevice();

    BurnStep step() { return {lib_, image_, run_.state.parameters, options_.boxes, observer_}; }
    std::chrono::milliseconds now() const { return run_.clock(); }
    void startStep() { stepStart_ = now(); }
    std::string stepTime() const { return SecondsText(now() - stepStart_); }
    void showDone(PassStep which) {
        observer_.caption(RowOf(which).indicator, RowOf(which).done + stepTime());
    }
    void showWorking(PassStep which) {
        observer_.caption(RowOf(which).indicator, RowOf(which).working);
    }
    // A failure's messages go through here: shown in their order and noted for the pass's log
    // line.
    void tell(const Message& message) {
        shownFailure_.push_back(message.text);
        observer_.message(message);
    }
    // Shows a step's failure, if it failed; true when it did not.
    bool told(const Result<void>& result) {
        if (!result)
            tell(result.message());
        return result.ok();
    }
    bool fail(PassStep which, RunMessage message) { return fail(which, MessageOf(message)); }
    bool fail(PassStep which, const Message& message) {
        tell(message);
        observer_.caption(RowOf(which).indicator, RowOf(which).failed);
        return false;
    }
    // A step that failed for a cause: the cause's message, then the step's own.
    bool fail(PassStep which, const Result<void>& cause, RunMessage message) {
        tell(cause.message());
        return fail(which, message);
    }
    bool backupFailed(const Message& cause) {
        tell(cause);
        tell(MessageOf(RunMessage::BackupFailed));
        return false;
    }
    bool compact() const { return IsCompactBackend(backend_); }
    // The storage a pass erases and writes.
    MemoryKind storageKind() const { return compact() ? storage_ : MemoryKind::SerialFlash; }
    std::vector<KeptRange> keptRanges() const {
        return KeptRanges(version_, storageKind(), image_, run_.state.parameters, options_.boxes);
    }

    const BurnRun& run_;
    const BurnOptions& options_;
    BurnObserver& observer_;
    TindrelLib& lib_;
    BurnImage& image_;
    DeviceConnection connection_;
    Heartbeat heartbeat_;
    RomVersion version_;
    BackendClass backend_ = BackendClass::Fixed2048;
    MemoryKind storage_ = MemoryKind::SerialFlash;
    // The protection pair SetWriteProtect fills when it lifts the protection and gets back when
    // the run restores it.
    std::uint16_t protectionWord_ = 0xFFFF;
    std::uint8_t protectionByte_ = 0;
    bool success_ = false;
    // The pass has saved the camera's storage, or found it blank, before its first write.
    bool copyDecided_ = false;
    // The step whose caption shows a failure when an exception ends the pass.
    std::optional<PassStep> stepInProgress_;
    std::chrono::milliseconds runStart_{};
    std::chrono::milliseconds stepStart_{};
    // The part of the pass in progress.
    PassPart part_ = PassPart::Probe;
    // The texts of the failure shown in the part of the pass in progress. The worker's alone.
    std::vector<std::string> shownFailure_;
    // The pass's backup ran: the parameter block holds what it kept of the camera's.
    bool backedUp_ = false;
    // Serial-number mode has decided this pass's number.
    bool serialDecided_ = false;
    // The parameter block as it was before the pass wrote a pool's number into it, put back when
    // the pass ends, so that no later burn repeats the number.
    struct BlockBefore {
        std::vector<std::uint8_t> bytes;
        int parameterLength = 0;
    };
    std::optional<BlockBefore> blockBefore_;
    RunRecords store_;
    PassRecords records_;
};

bool Worker::run() {
    runStart_ = now();
    Start started = Start::WithoutRestore;
    const auto failure = FailureOf([&] {
        started = start();
        if (started == Start::Passes && image_.LoopCount >= kLoopCountMin &&
            image_.LoopCount <= kLoopCountMax)
            runPasses();
    });
    if (failure) {
        // Outside a pass: nothing is written to the camera yet, or the pass has ended.
        started = Start::RestoreOnly;
        stopOnFailure(*failure);
    }
    if (started == Start::WithoutRestore)
        endWithoutRestore();
    else
        endOfRun();
    return success_;
}

// The connection, the late loads and the CPU rate.
Worker::Start Worker::start() {
    if (connection_.open() != OpenStatus::Open)
        return Start::WithoutRestore;
    if (connection_.driverMode() == open_result::IspDriverMode)
        observer_.caption(RunCaption::Go, MessageOf(DeviceMessage::IspDriverMode).text);
    else if (connection_.driverMode() == open_result::DefaultDriverMode)
        observer_.caption(RunCaption::Go, MessageOf(DeviceMessage::DefaultDriverMode).text);
    version_ = connection_.romVersion();
    backend_ = connection_.backend();
    // Serial-number mode refuses before anything is loaded or written.
    if (const auto opened = store_.open(); !opened) {
        observer_.message(opened.message());
        return Start::RestoreOnly;
    }

    if (options_.romCodeFile) {
        const auto loaded = LoadRomCodeFile(*options_.romCodeFile, lib_, backend_, image_);
        if (!loaded) {
            observer_.message(loaded.message());
            return Start::RestoreOnly;
        }
    }
    if (options_.steps.prog) {
        if (const auto prepared = PrepareTargetFolder(options_.targets); !prepared) {
            observer_.message(prepared.message());
            return Start::RestoreOnly;
        }
    }
    if (options_.sensorFromFile &&
        !LoadSensorTableFile(connection_, run_.state.sensorFile, image_, run_.state.parameters,
                             run_.state.timingDocument.get(), observer_)) {
        // The window was never disabled: the worker ends without the restore.
        observer_.sensorSourceReset();
        return Start::WithoutRestore;
    }
    records_.sources(sourceDigests());
    lib_.PullCpuRate(CpuRateSelection(lib_, version_, options_.forceCpuRate));
    observer_.windowEnabled(false);
    observer_.startButtonsEnabled(false);
    image_.LoopCount = options_.loopCount;
    return Start::Passes;
}

// An exception ends the run like a failed step: it is shown and noted for the run log, and the
// step in progress shows its failure. Whatever the observer throws meanwhile is let go, so that
// the restore still runs.
void Worker::stopOnFailure(const std::string& what) {
    success_ = false;
    Quietly([&] { tell(MessageOf(RunMessage::RunStopped, {what})); });
    if (stepInProgress_)
        Quietly([&] {
            observer_.caption(RowOf(*stepInProgress_).indicator, RowOf(*stepInProgress_).failed);
        });
}

void Worker::runPasses() {
    if (options_.flashTypeValue == flash_type::Sst || options_.flashTypeValue == flash_type::Pmc)
        lib_.SetFlashType(options_.flashTypeValue);
    observer_.progressRange(0, kProgressMax, 1);
    observer_.progressPosition(0);
    heartbeat_.start();
    while (image_.LoopCount >= 1) {
        records_.begin(run_.wallClock(), now());
        copyDecided_ = false;
        backedUp_ = false;
        serialDecided_ = false;
        bool passed = false;
        if (const auto failure = FailureOf([&] { passed = pass(); }))
            stopOnFailure(*failure);
        if (!endPass(passed)) {
            // A failed pass is never reported as "SUCCESS", whatever passes went before it.
            success_ = false;
            return;
        }
        observer_.progressPosition(kProgressMax);
        success_ = true;
        --image_.LoopCount;
    }
}

bool Worker::pass() {
    observer_.caption(RunCaption::LoopTest, LoopLeftText(image_.LoopCount));
    for (const auto& row : kPassSteps)
        observer_.caption(row.indicator, row.idle);
    observer_.caption(RunCaption::Result, kResultIdle);
    observer_.progressPosition(0);
    startStep();
    enterPart(PassPart::Probe);
    // The storage kind of a compact camera is probed at the start of every pass, so CHECK, the
    // CRC16 step and the target files know it whether ERASE runs or not.
    if (compact()) {
        const auto probed = ProbeStepStorage(lib_);
        if (!probed) {
            tell(probed.message());
            return false;
        }
        storage_ = *probed;
    }
    const struct {
        PassStep step;
        int flag;
        bool (Worker::*perform)();
    } steps[] = {{PassStep::Erase, options_.steps.erase, &Worker::erase},
                 {PassStep::Check, options_.steps.check, &Worker::check},
                 {PassStep::Prog, options_.steps.prog, &Worker::prog},
                 {PassStep::Verify, options_.steps.verify, &Worker::verify}};
    for (const auto& each : steps) {
        enterPart(PartOf(each.step));
        stepInProgress_ = each.step;
        if (each.flag) {
            if (!(this->*each.perform)())
                return false;
            records_.stepDone(each.step, now() - stepStart_);
        }
        stepInProgress_.reset();
        if (each.step != PassStep::Verify) {
            observer_.progressPosition(RowOf(each.step).progressAfter);
            startStep();
        }
    }
    enterPart(PassPart::Crc16);
    if (options_.burnToDevice && !told(beforeWriting()))
        return false;
    if (!told(Crc16Step(lib_, image_, version_, storage_, options_.burnToDevice)))
        return false;
    enterPart(PassPart::TargetFiles);
    return !options_.steps.prog ||
           told(WriteTargetFiles({lib_, image_, run_.state.parameters, version_, storage_,
                                  options_.targets, options_.burnToDevice}));
}

bool Worker::erase() {
    if (!compact())
        return eraseFlash(kFixedProtectionOffset);
    switch (storage_) {
    case MemoryKind::Eeprom:
        lib_.SetWriteProtect(false, protectionWord_, protectionByte_);
        if (!keepDeviceData())
            return false;
        observer_.caption(RunCaption::Erase, kEepromStepDone + stepTime());
        return true;
    case MemoryKind::SerialFlash:
        return eraseFlash(kCompactProtectionOffset);
    case MemoryKind::None:
        return true;
    }
    return true;
}

bool Worker::eraseFlash(std::size_t protectionOffset) {
    if (options_.burnToDevice)
        showWorking(PassStep::Erase);
    if (!keepDeviceData())
        return false;
    protectionByte_ = image_.section(SectionId::Parameters).bytes()[protectionOffset];
    lib_.SetWriteProtect(false, protectionWord_, protectionByte_);
    if (!options_.burnToDevice)
        return true;
    if (const auto saved = beforeWriting(); !saved)
        return fail(PassStep::Erase, saved.message());
    if (!lib_.EraseSF())
        return fail(PassStep::Erase, RunMessage::ChipEraseFailed);
    showDone(PassStep::Erase);
    return true;
}

bool Worker::check() {
    if (compact() && storage_ == MemoryKind::Eeprom) {
        observer_.caption(RunCaption::Check, kEepromStepDone + stepTime());
        return true;
    }
    if ((compact() && storage_ != MemoryKind::SerialFlash) || !options_.burnToDevice)
        return true;
    showWorking(PassStep::Check);
    if (const auto blank = EraseCheck(lib_); !blank)
        return fail(PassStep::Check, blank, RunMessage::BlankCheckFailed);
    showDone(PassStep::Check);
    return true;
}

bool Worker::prog() {
    if (!options_.burnToDevice)
        return true;
    showWorking(PassStep::Prog);
    if (const auto saved = beforeWriting(); !saved)
        return fail(PassStep::Prog, saved.message());
    // Composition reads the timing table document on the timing-table backends only; a run
    // without one composes from an empty document made for the pass.
    std::optional<TimingTableDocument> empty;
    TimingTableDocument& document = run_.state.timingDocument
                                        ? *run_.state.timingDocument
                                        : empty.emplace(TimingBackendFromRom(version_));
    const ComposeServices services{document,
                                   [this](const Message& message) { observer_.notice(message); }};
    if (const auto programmed = ComposeAndProgram(step(), services); !programmed)
        return fail(PassStep::Prog, programmed, RunMessage::ProgramFailed);
    showDone(PassStep::Prog);
    return true;
}

bool Worker::verify() {
    if (!options_.burnToDevice)
        return true;
    showWorking(PassStep::Verify);
    // The verify writes the ROM code's first bytes last.
    if (const auto saved = beforeWriting(); !saved)
        return fail(PassStep::Verify, saved.message());
    if (const auto verified = VerifyImage(step()); !verified)
        return fail(PassStep::Verify, verified, RunMessage::VerifyFailed);
    showDone(PassStep::Verify);
    return true;
}

// The backup of the ERASE step. A pass that burns first reads the whole storage. When data the
// burn keeps read blank on the camera but are held by a failed run's copy, the copies are offered
// oldest first, and the data come from the one taken. Otherwise a camera whose ROM code a burn
// left incomplete is refused before anything is erased, as its ROM code would be burned so, and
// the data come from the storage just read: the device is not asked for the same bytes twice.
// What the storage holds is then saved, on the disk before the erase (or, on an EEPROM, the
// programming) is sent.
bool Worker::keepDeviceData() {
    if (!options_.burnToDevice)
        return backup(lib_);
    const auto stored = ReadWholeStorage(lib_, storageKind());
    if (!stored)
        return backupFailed(stored.message());
    std::vector<std::uint8_t> copyBytes;
    if (auto copy = offerCopy(*stored, copyBytes)) {
        StorageImageLibrary fromCopy(lib_, storageKind(), copyBytes);
        if (!backup(fromCopy))
            return false;
        records_.used(std::move(*copy));
    } else {
        if (storageKind() == MemoryKind::SerialFlash && !image_.RomCodeFromFile &&
            RomCodeIncomplete(*stored, version_))
            return fail(PassStep::Erase, RunMessage::RomCodeIncomplete);
        StorageImageLibrary fromStored(lib_, storageKind(), *stored);
        if (!backup(fromStored))
            return false;
    }
    if (const auto saved = saveCopy(*stored); !saved)
        return fail(PassStep::Erase, saved.message());
    return true;
}

bool Worker::backup(TindrelLib& from) {
    const auto kept =
        BackupDeviceData({from, image_, run_.state.parameters, options_.boxes, observer_});
    backedUp_ = kept.ok();
    return kept || backupFailed(kept.message());
}

// The failed runs' copies the camera lost data of, oldest first, each asked for in turn; the
// copy taken, held and read into bytes, or nothing.
std::optional<RecoveryHold> Worker::offerCopy(std::span<const std::uint8_t> stored,
                                              std::vector<std::uint8_t>& bytes) {
    const auto kept = keptRanges();
    for (const auto& copy : OfferableRecoveryCopies(options_.workingFolder, version_, stored.size(),
                                                    options_.stationPort)) {
        auto read = ReadRecoveryCopy(copy.file, stored.size());
        if (!read || !LostOnCamera(stored, *read, kept))
            continue;
        auto hold = RecoveryHold::Take(copy.file);
        if (!hold)
            continue;
        const std::string serial = copy.record ? copy.record->camera.serialNumber : "";
        if (observer_.ask(MessageOf(RecoveryMessage::OfferCopy,
                                    {DisplayTime(copy.saved), serial, copy.file.string()}),
                          Buttons::YesNo) == Answer::Yes) {
            bytes = std::move(*read);
            return hold;
        }
    }
    return std::nullopt;
}

// Saves the storage as it read, with what the burn knows of the camera; a blank storage holds
// nothing to save.
Result<void> Worker::saveCopy(std::span<const std::uint8_t> stored) {
    copyDecided_ = true;
    if (IsErased(stored))
        return Done();
    RecoveryCamera camera = CameraOfStorage(stored, version_, storageKind(), keptRanges());
    camera.port = options_.stationPort;
    auto saved = SaveRecoveryCopy(options_.workingFolder, camera, records_.start(), stored);
    if (!saved)
        return Fail(saved.message());
    records_.saved(std::move(*saved));
    return Done();
}

// Before the pass first writes to the storage, whichever step that is: a copy of what the
// storage holds is on the disk.
Result<void> Worker::beforeWriting() {
    if (!copyDecided_) {
        const auto stored = ReadWholeStorage(lib_, storageKind());
        if (!stored)
            return Fail(stored.message());
        if (auto saved = saveCopy(*stored); !saved)
            return saved;
    }
    if (!serialDecided_) {
        serialDecided_ = true;
        if (store_.serialMode())
            if (auto given = giveSerialNumber(); !given)
                return given;
    }
    records_.writing();
    return Done();
}

// Serial-number mode: a camera whose own serial number the backup did not keep takes the pool's
// next number, in place of the parameters' own. The number is spent before it is written.
Result<void> Worker::giveSerialNumber() {
    auto block = image_.section(SectionId::Parameters).bytes();
    auto& parameters = run_.state.parameters;
    const bool kept = backedUp_ && (options_.boxes.serialNumber || !parameters.ParametersLoaded) &&
                      !SerialNumberText(block, backend_).empty();
    if (kept)
        return Done();
    const auto taken = store_.takeSerial({records_.passId(), records_.station().host,
                                          records_.station().port, IsoTime(run_.wallClock())});
    if (!taken)
        return Fail(taken.message());
    blockBefore_ = BlockBefore{{block.begin(), block.end()}, parameters.ParameterLength};
    records_.serialTaken(store_.serialPool());
    if (!WriteSerialNumber(block, backend_, taken->text, parameters))
        return Fail(MessageOf(RecordsMessage::SerialNotWritten, {taken->text}));
    return Done();
}

// The files the run burns from, named and digested for the records; a file that cannot be read
// any more is recorded without a digest.
std::vector<SourceDigest> Worker::sourceDigests() const {
    const auto& parameters = run_.state.parameters;
    std::vector<std::pair<const char*, std::filesystem::path>> files;
    if (options_.romCodeFile)
        files.emplace_back("rom code", *options_.romCodeFile);
    if (parameters.ParametersLoaded && parameters.ParameterSource == parameter_source::File)
        files.emplace_back("parameters",
                           parameters.ParameterFileFolder / parameters.ParameterFileName);
    if (options_.sensorFromFile)
        files.emplace_back("sensor table", run_.state.sensorFile.SensorFilePath);
    std::vector<SourceDigest> digests;
    for (const auto& [part, file] : files)
        digests.push_back({part, file.filename().string(), FileSha256(file).value_or("")});
    return digests;
}

void Worker::enterPart(PassPart part) {
    stepInProgress_.reset();
    part_ = part;
    records_.enterStep(PassPartName(part));
    shownFailure_.clear();
}

// The pass's line goes to the run log and a failed pass names its recovery copy, whatever throws
// on the way: an unreadable field stays empty, an exception is noted as the failure's text and
// fails the pass, which is never shown as passed when the log could not say so. The observer
// hears of a failed pass's part. True when the pass passed.
bool Worker::endPass(bool passed) {
    RunLogLine line;
    line.version = version_;
    line.backend = backend_;
    line.storage = storageKind();
    const auto unreadable = FailureOf([&] {
        line.serialNumber =
            SerialNumberText(image_.section(SectionId::Parameters).bytes(), backend_);
        const auto composed =
            ComposeTargetImage(image_, run_.state.parameters, version_, storageKind());
        line.imageCrc = Crc16(composed, 0, composed.size());
    });
    if (unreadable) {
        passed = false;
        stopOnFailure(*unreadable);
    }
    if (blockBefore_) {
        auto block = image_.section(SectionId::Parameters).bytes();
        std::copy(blockBefore_->bytes.begin(),
                  blockBefore_->bytes.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                    block.size(), blockBefore_->bytes.size())),
                  block.begin());
        run_.state.parameters.ParameterLength = blockBefore_->parameterLength;
        blockBefore_.reset();
    }
    if (const auto failure = FailureOf([&] {
            records_.end(passed, std::exchange(shownFailure_, {}), now(), std::move(line));
        })) {
        passed = false;
        stopOnFailure(*failure);
    }
    if (!passed)
        Quietly([&] { observer_.passFailed(part_); });
    return passed;
}

void Worker::endWithoutRestore() {
    // Loop Test's whole-EEPROM mode lasts one run only, even one that never disabled the window:
    // a later GO must not burn in it.
    image_.WholeEepromImage = false;
}

// Every part of the restore runs, whatever an earlier part threw.
void Worker::endOfRun() {
    Quietly([&] { heartbeat_.stop(); });
    image_.WholeEepromImage = false;
    image_.BurnSensorTable = true;
    image_.StringsRepaired = false;
    Quietly([&] { lib_.PullCpuRate(false); });
    Quietly([&] { observer_.windowEnabled(true); });
    Quietly([&] { observer_.caption(RunCaption::LoopTest, kLoopTestCaption); });
    Quietly([&] { observer_.caption(RunCaption::Go, kGoCaption); });
    Quietly([&] { observer_.startButtonsEnabled(true); });
    Quietly([&] { lib_.SetWriteProtect(true, protectionWord_, protectionByte_); });
    if (success_) {
        Quietly([&] {
            observer_.caption(RunCaption::Result, kResultSuccess + SecondsText(now() - runStart_));
        });
        if (options_.autoReset)
            Quietly([&] { resetDevice(); });
    }
    Quietly([&] { connection_.close(); });
}

void Worker::resetDevice() {
    observer_.windowEnabled(false);
    const int reset = lib_.ResetDevice();
    if (reset == 0)
        observer_.message(MessageOf(ToolMessage::ResetFailed));
    else if (reset == 1)
        observer_.message(MessageOf(ToolMessage::Replug));
    observer_.windowEnabled(true);
}

} // namespace

std::string SecondsText(std::chrono::milliseconds elapsed) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(elapsed.count()) / 1000.0);
    return text;
}

bool BurnWorker(const BurnRun& run) {
    return Worker(run).run();
}

} // namespace tindrel
