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
// Nothing a camera must keep is lost when a pass fails: before the erase the pass saves the
// storage as it read to a recovery copy on the disk, deleted once the pass ends with its VERIFY
// passed and named after a failure otherwise. A pass about to keep data from a camera that reads
// blank offers the newest copy of its kind, and the backup then reads the copy instead. Every
// pass appends its line to the run log.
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
