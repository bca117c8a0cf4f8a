#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tindrel {

// Where a run was when it ended: before its first pass, or in a step of a pass.
enum class RunStage { Start, Erase, Check, Prog, Verify, Crc16, TargetFiles };

// tindrel-burn's exit codes: 0 only when the run showed "SUCCESS", one code for each step a pass
// can fail in, and the codes of a run that never began.
namespace burn_exit {
inline constexpr int Success = 0;
inline constexpr int Failed = 1;
inline constexpr int BadArguments = 2;
inline constexpr int Refused = 3;
inline constexpr int NoCamera = 4;
inline constexpr int NotStarted = 5;
inline constexpr int Erase = 10;
inline constexpr int Check = 11;
inline constexpr int Prog = 12;
inline constexpr int Verify = 13;
inline constexpr int Crc16 = 14;
inline constexpr int TargetFiles = 15;
} // namespace burn_exit

// One exit code: its step's name (empty for the codes of no step) and what it means. --help and
// the station's table of results read them.
struct BurnExitRow {
    int code;
    std::optional<RunStage> stage;
    std::string_view step;
    std::string_view meaning;
};

inline constexpr std::array<BurnExitRow, 12> kBurnExits{{
    {burn_exit::Success, std::nullopt, "", "SUCCESS: every pass of the run completed"},
    {burn_exit::Failed, std::nullopt, "", "the run failed otherwise (a program error)"},
    {burn_exit::BadArguments, std::nullopt, "", "bad arguments or job file"},
    {burn_exit::Refused, std::nullopt, "",
     "refused: nothing to do, or a save box without a target path"},
    {burn_exit::NoCamera, std::nullopt, "",
     "no camera, a camera that failed to start, or one without storage"},
    {burn_exit::NotStarted, RunStage::Start, "START",
     "a source was refused, or the run stopped before its first pass"},
    {burn_exit::Erase, RunStage::Erase, "ERASE",
     "ERASE failed (or the storage could not be read before it)"},
    {burn_exit::Check, RunStage::Check, "CHECK", "the blank check failed"},
    {burn_exit::Prog, RunStage::Prog, "PROG", "programming failed"},
    {burn_exit::Verify, RunStage::Verify, "VERIFY", "verification failed"},
    {burn_exit::Crc16, RunStage::Crc16, "CRC16", "the CRC-16 table could not be written"},
    {burn_exit::TargetFiles, RunStage::TargetFiles, "TARGET FILES",
     "the target files could not be written"},
}};

// The row of a code; nothing for a code tindrel-burn never gives.
constexpr const BurnExitRow* BurnExitOf(int code) {
    for (const auto& row : kBurnExits) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

// The exit code of a run that failed in the stage.
constexpr int BurnExitOf(RunStage stage) {
    for (const auto& row : kBurnExits) {
        if (row.stage == stage)
            return row.code;
    }
    return burn_exit::Failed;
}

} // namespace tindrel
