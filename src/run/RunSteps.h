#pragma once

#include "run/BurnObserver.h"

#include <cstddef>
#include <iterator>

namespace tindrel {

// The four selectable steps of a pass, in their order.
enum class PassStep { Erase, Check, Prog, Verify };

// Each step's indicator and its captions: at the start of a pass, while it works, when it is
// done (followed by its time) and when it failed; and the progress position after it.
struct PassStepRow {
    PassStep step;
    RunCaption indicator;
    const char* idle;
    const char* working;
    const char* done;
    const char* failed;
    int progressAfter;
};

inline constexpr PassStepRow kPassSteps[] = {
    {PassStep::Erase, RunCaption::Erase, "ERASE", "ERASE.....", "ERASE DONE!\n", "ERASE FAIL!", 18},
    {PassStep::Check, RunCaption::Check, "CHECK", "CHECK.....", "ERASE DATA OK!\n",
     "ERASE DATA ERR!", 24},
    {PassStep::Prog, RunCaption::Prog, "PROG", "PROG.....", "PROG DONE!\n", "PROG FAIL!", 48},
    {PassStep::Verify, RunCaption::Verify, "VERIFY", "VERIFY.....", "Verify OK!\n", "Verify FAIL!",
     68},
};

constexpr const PassStepRow& RowOf(PassStep step) {
    return kPassSteps[static_cast<int>(step)];
}

// Every part of a pass in its order: a compact camera's storage probe, the four steps, the CRC16
// table and the target files. The run log and the observer name the part a pass failed in.
enum class PassPart { Probe, Erase, Check, Prog, Verify, Crc16, TargetFiles };

inline constexpr const char* kPassPartNames[] = {"PROBE",  "ERASE", "CHECK",       "PROG",
                                                 "VERIFY", "CRC16", "TARGET FILES"};

constexpr const char* PassPartName(PassPart part) {
    return kPassPartNames[static_cast<int>(part)];
}

constexpr PassPart PartOf(PassStep step) {
    return static_cast<PassPart>(static_cast<int>(step) + 1);
}
static_assert(PartOf(PassStep::Verify) == PassPart::Verify);
static_assert(std::size(kPassPartNames) == static_cast<std::size_t>(PassPart::TargetFiles) + 1);

// A compact camera's EEPROM has nothing to erase: ERASE and CHECK show this and the time.
inline constexpr const char* kEepromStepDone = "ERASE\n";
inline constexpr const char* kResultIdle = "RESULT";
inline constexpr const char* kResultSuccess = "SUCCESS\n";
inline constexpr const char* kGoCaption = "GO";
inline constexpr const char* kLoopTestCaption = "Loop Test";
inline constexpr const char* kLoopLeftCaption = "Left : %d";

// The progress bar's range and the position at the end of a pass.
inline constexpr int kProgressMax = 68;

// Loop counts a run accepts.
inline constexpr int kLoopCountMin = 1;
inline constexpr int kLoopCountMax = 100;

} // namespace tindrel
