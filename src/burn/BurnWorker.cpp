/*
 * Runs one burn. Worker opens the device connection, loads the ROM code and sensor table files
 * when they are chosen, then repeats passes of ERASE, CHECK, PROG and VERIFY, each enabled by its
 * option, followed by the CRC16 step and, with PROG on, the target files. Each pass decrements
 * LoopCount until it reaches zero or a pass fails, and a failed pass leaves success_ false. When a
 * run ends through endOfRun, it restores the window, the CPU rate, the image flags and the write
 * protection lifted before the erase, then shows the result and may reset the device. A heartbeat
 * advances the progress bar while the passes run.
 */
#include "burn/BurnWorker.h"

#include "burn/BackupDeviceData.h"
#include "burn/ComposeAndProgram.h"
#include "burn/Crc16Step.h"
#include "burn/Heartbeat.h"
#include "burn/RunMessages.h"
#include "burn/RunSteps.h"
#include "burn/TargetFiles.h"
#include "burn/VerifyImage.h"
#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "sources/RomCodeFile.h"
#include "sources/SensorTableFile.h"
#include "timing/TimingBackend.h"
#include "tools/CpuRate.h"
#include "tools/EraseCheck.h"
#include "tools/ToolMessages.h"

#include <cstdio>

namespace tindrel {
namespace {

// Parameter block bytes handed to SetWriteProtect before the erase.
constexpr std::size_t kCompactProtectionOffset = 0x0F;
constexpr std::size_t kFixedProtectionOffset = 0x34;

// kLoopLeftCaption is a printf format taking the number of passes left. Text longer than the
// 32-byte buffer is cut short by snprintf.
std::string LoopLeftText(int left) {
    char text[32];
    std::snprintf(text, sizeof text, kLoopLeftCaption, left);
    return text;
}

// One run, from the connection to the end-of-run restore.
class Worker {
public:
    // The heartbeat's callback holds the observer by reference, so the observer must outlive this
    // worker.
    explicit Worker(const BurnRun& run)
        : run_(run), options_(run.options), observer_(run.observer), lib_(run.lib),
          image_(*run.state.image), connection_(run.lib, run.observer, InitFailureText::Lower),
          heartbeat_([&observer = run.observer] { observer.progressStep(); }, run.heartbeatPeriod) {
    }

    bool run();

private:
    bool loadLateSources();
    void runPasses();
    bool pass();
    bool erase();
    bool eraseFlash(std::size_t protectionOffset);
    bool check();
    bool prog();
    bool verify();
    void endOfRun();

    // Built afresh on each call; BurnStep holds references to the run's state, image and boxes,
    // not copies of them.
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
    // Returns false so a failing step can report and fail in one return.
    bool fail(PassStep which, RunMessage message) {
        observer_.message(MessageOf(message));
        observer_.caption(RowOf(which).indicator, RowOf(which).failed);
        return false;
    }
    bool compact() const { return IsCompactBackend(backend_); }

    const BurnRun& run_;
    const BurnOptions& options_;
    BurnObserver& observer_;
    TindrelLib& lib_;
    BurnImage& image_;
    DeviceConnection connection_;
    Heartbeat heartbeat_;
    RomVersion version_;
    // Defaults until run() reads the connection's backend. On compact backends storage_ is probed
    // again at every pass.
    BackendClass backend_ = BackendClass::Fixed2048;
    MemoryKind storage_ = MemoryKind::SerialFlash;
    // The protection pair SetWriteProtect fills when it lifts the protection and gets back when
    // the run restores it.
    std::uint16_t protectionWord_ = 0xFFFF;
    // Taken from the parameter section before a flash erase; endOfRun hands the pair back to
    // SetWriteProtect.
    std::uint8_t protectionByte_ = 0;
    bool success_ = false;
    std::chrono::milliseconds runStart_{};
    std::chrono::milliseconds stepStart_{};
};

// A connection that does not open ends the run at once, without endOfRun, so nothing is restored
// or closed.
bool Worker::run() {
    runStart_ = now();
    if (connection_.open() != OpenStatus::Open)
        return false;
    if (connection_.driverMode() == open_result::IspDriverMode)
        observer_.caption(RunCaption::Go, MessageOf(DeviceMessage::IspDriverMode).text);
    else if (connection_.driverMode() == open_result::DefaultDriverMode)
        observer_.caption(RunCaption::Go, MessageOf(DeviceMessage::DefaultDriverMode).text);
    version_ = connection_.romVersion();
    backend_ = connection_.backend();

    // A ROM code file that fails to load ends the run through endOfRun with success_ still false,
    // so no success result is shown.
    if (options_.romCodeFile) {
        const auto loaded = LoadRomCodeFile(*options_.romCodeFile, lib_, backend_, image_);
        if (!loaded) {
            observer_.message(loaded.message());
            endOfRun();
            return success_;
        }
    }
    // A failed sensor table load happens before the window is disabled, so the run returns without
    // endOfRun.
    if (options_.sensorFromFile &&
        !LoadSensorTableFile(connection_, run_.state.sensorFile, image_, run_.state.parameters,
                             run_.state.timingDocument.get(), observer_)) {
        // The window was never disabled: the worker ends without the restore.
        observer_.sensorSourceReset();
        return false;
    }
    // Set from the CPU rate selection before the passes, and set back by endOfRun with false.
    lib_.PullCpuRate(CpuRateSelection(lib_, version_, options_.forceCpuRate));
    observer_.windowEnabled(false);
    observer_.startButtonsEnabled(false);
    image_.LoopCount = options_.loopCount;
    // A loop count outside the allowed range skips every pass, and the run still ends through
    // endOfRun with success_ false.
    if (image_.LoopCount >= kLoopCountMin && image_.LoopCount <= kLoopCountMax)
        runPasses();
    endOfRun();
    return success_;
}

void Worker::runPasses() {
    // Only the Sst and Pmc flash types are handed to the library; any other value makes no call.
    if (options_.flashTypeValue == flash_type::Sst || options_.flashTypeValue == flash_type::Pmc)
        lib_.SetFlashType(options_.flashTypeValue);
    observer_.progressRange(0, kProgressMax, 1);
    observer_.progressPosition(0);
    heartbeat_.start();
    // A LoopCount of 3 runs three passes, whose captions show 3, 2 and 1, and leaves LoopCount at
    // 0.
    while (image_.LoopCount >= 1) {
        if (!pass()) {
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
    // Captions and progress are reset at the start of each pass, so every pass shows only its own
    // steps.
    observer_.caption(RunCaption::LoopTest, LoopLeftText(image_.LoopCount));
    for (const auto& row : kPassSteps)
        observer_.caption(row.indicator, row.idle);
    observer_.caption(RunCaption::Result, kResultIdle);
    observer_.progressPosition(0);
    startStep();
    // The storage kind of a compact camera is probed at the start of every pass, so CHECK, the
    // CRC16 step and the target files know it whether ERASE runs or not.
    if (compact()) {
        const auto probed = ProbeStepStorage(lib_, observer_);
        if (!probed)
            return false;
        storage_ = *probed;
    }
    // The four steps in their fixed order. A step whose flag is zero is skipped, but it still
    // moves the progress bar on and restarts the step timer.
    const struct {
        PassStep step;
        int flag;
        bool (Worker::*perform)();
    } steps[] = {{PassStep::Erase, options_.steps.erase, &Worker::erase},
                 {PassStep::Check, options_.steps.check, &Worker::check},
                 {PassStep::Prog, options_.steps.prog, &Worker::prog},
                 {PassStep::Verify, options_.steps.verify, &Worker::verify}};
    for (const auto& each : steps) {
        if (each.flag && !(this->*each.perform)())
            return false;
        // VERIFY is the last step, so its final progress is left to runPasses, which sets the
        // maximum.
        if (each.step != PassStep::Verify) {
            observer_.progressPosition(RowOf(each.step).progressAfter);
            startStep();
        }
    }
    // CRC16 runs every pass, even when no step flag is set.
    if (!Crc16Step(lib_, image_, version_, storage_, options_.burnToDevice, observer_))
        return false;
    if (options_.steps.prog)
        return WriteTargetFiles({lib_, image_, run_.state.parameters, version_, storage_,
                                 options_.targets, options_.burnToDevice, observer_});
    return true;
}

// Fixed backends always take the serial-flash erase; compact ones follow the storage probed at the
// start of the pass.
bool Worker::erase() {
    if (!compact())
        return eraseFlash(kFixedProtectionOffset);
    switch (storage_) {
    case MemoryKind::Eeprom:
        // EEPROM has no chip erase here: the protection is lifted, the device data are backed up,
        // and the step is reported done.
        lib_.SetWriteProtect(false, protectionWord_, protectionByte_);
        if (!BackupDeviceData(step())) {
            observer_.message(MessageOf(RunMessage::BackupFailed));
            return false;
        }
        observer_.caption(RunCaption::Erase, kEepromStepDone + stepTime());
        return true;
    case MemoryKind::SerialFlash:
        return eraseFlash(kCompactProtectionOffset);
    case MemoryKind::None:
        // With no storage found there is nothing to erase, and the pass goes on.
        return true;
    }
    return true;
}

bool Worker::eraseFlash(std::size_t protectionOffset) {
    if (options_.burnToDevice)
        showWorking(PassStep::Erase);
    // The backup runs even when not burning to the device, so the image is filled either way. It
    // must come first, because the protection byte is read from the parameter section it fills.
    if (!BackupDeviceData(step())) {
        observer_.message(MessageOf(RunMessage::BackupFailed));
        return false;
    }
    protectionByte_ = image_.section(SectionId::Parameters).bytes()[protectionOffset];
    lib_.SetWriteProtect(false, protectionWord_, protectionByte_);
    // Without burnToDevice the pass only prepares the image and the chip is not erased.
    if (!options_.burnToDevice)
        return true;
    if (!lib_.EraseSF())
        return fail(PassStep::Erase, RunMessage::ChipEraseFailed);
    showDone(PassStep::Erase);
    return true;
}

bool Worker::check() {
    // EEPROM needs no blank check, so the step is only reported done.
    if (compact() && storage_ == MemoryKind::Eeprom) {
        observer_.caption(RunCaption::Check, kEepromStepDone + stepTime());
        return true;
    }
    // Compact backends with no storage, and runs that do not burn to the device, skip the check
    // without a caption.
    if ((compact() && storage_ != MemoryKind::SerialFlash) || !options_.burnToDevice)
        return true;
    showWorking(PassStep::Check);
    if (!EraseCheck(lib_, observer_))
        return fail(PassStep::Check, RunMessage::BlankCheckFailed);
    showDone(PassStep::Check);
    return true;
}

bool Worker::prog() {
    if (!options_.burnToDevice)
        return true;
    showWorking(PassStep::Prog);
    // Composition reads the timing table document on the timing-table backends only.
    TimingTableDocument unused(TimingBackendFromRom(version_));
    TimingTableDocument& document = run_.state.timingDocument ? *run_.state.timingDocument : unused;
    const ComposeServices services{document,
                                   [this](const Message& message) { observer_.notice(message); }};
    if (!ComposeAndProgram(step(), services))
        return fail(PassStep::Prog, RunMessage::ProgramFailed);
    showDone(PassStep::Prog);
    return true;
}

bool Worker::verify() {
    if (!options_.burnToDevice)
        return true;
    showWorking(PassStep::Verify);
    if (!VerifyImage(step()))
        return fail(PassStep::Verify, RunMessage::VerifyFailed);
    showDone(PassStep::Verify);
    return true;
}

// Resets the per-run image flags, so the next run starts with the sensor table burned,
// whole-EEPROM mode off and no strings repaired.
void Worker::endOfRun() {
    heartbeat_.stop();
    image_.WholeEepromImage = false;
    image_.BurnSensorTable = true;
    image_.StringsRepaired = false;
    lib_.PullCpuRate(false);
    observer_.windowEnabled(true);
    observer_.caption(RunCaption::LoopTest, kLoopTestCaption);
    observer_.caption(RunCaption::Go, kGoCaption);
    observer_.startButtonsEnabled(true);
    // If no erase ran, the pair still holds its initial 0xFFFF and 0 when protection is restored.
    lib_.SetWriteProtect(true, protectionWord_, protectionByte_);
    // The result caption and the auto-reset come only after a successful run. ResetDevice
    // returning 0 reports a failure, 1 asks for a replug, and any other value shows nothing.
    if (success_) {
        observer_.caption(RunCaption::Result, kResultSuccess + SecondsText(now() - runStart_));
        if (options_.autoReset) {
            observer_.windowEnabled(false);
            const int reset = lib_.ResetDevice();
            if (reset == 0)
                observer_.message(MessageOf(ToolMessage::ResetFailed));
            else if (reset == 1)
                observer_.message(MessageOf(ToolMessage::Replug));
            observer_.windowEnabled(true);
        }
    }
    connection_.close();
}

} // namespace

// Turns milliseconds into seconds with two decimals: 1234 ms gives "1.23 s".
std::string SecondsText(std::chrono::milliseconds elapsed) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(elapsed.count()) / 1000.0);
    return text;
}

bool BurnWorker(const BurnRun& run) {
    return Worker(run).run();
}

} // namespace tindrel
