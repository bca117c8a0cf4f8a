#pragma once

#include "device/TindrelLib.h"
#include "model/TindrelModel.h"
#include "run/BurnObserver.h"
#include "run/BurnOptions.h"
#include "run/WallTime.h"

#include <chrono>

namespace tindrel {

// One burn run: the late loads of ROM code and sensor table, the CPU rate, then a pass of
// ERASE, CHECK, PROG and VERIFY with the CRC16 step and the target files once per remaining
// LoopCount, and the end-of-run restore on every way out once the late loads are done. Runs on
// the thread it is called on (the worker's); the heartbeat runs on one of its own.
//
// Nothing a camera must keep is lost when a pass fails: before its first write the pass saves
// the storage as it read to a recovery copy on the disk, marked done once the pass passes and
// failed, and named, when it fails after writing. A pass about to keep data the camera lost is
// offered the failed copies that hold them, oldest first, and the backup then reads the copy
// taken instead. Every pass appends its line to the run log.
struct BurnRun {
    TindrelLib& lib;
    ModelState& state;
    const BurnOptions& options;
    BurnObserver& observer;
    RunClock clock = SteadyRunClock();
    std::chrono::milliseconds heartbeatPeriod = kHeartbeatPeriod;
    // The time of day in the recovery copies' names and the run log.
    WallClock wallClock = SystemWallClock();
};

// True when every pass completed (the run showed "SUCCESS").
bool BurnWorker(const BurnRun& run);

// "%.2f s" of the milliseconds, as the step captions show a time.
std::string SecondsText(std::chrono::milliseconds elapsed);

} // namespace tindrel
