#pragma once

#include "device/sim/SimulatedCamera.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tindrel::test {

// Views of the simulated camera's call record for tests that must see what an action asked.

using RegisterWrite = std::pair<std::uint16_t, std::uint8_t>;
using Calls = std::vector<LibraryCall>;

inline const LibraryCall kOpen{"Initialize_DriverInterface", {}};
inline const LibraryCall kClose{"UnInitialize_DriverInterface", {}};
inline const LibraryCall kRomVersion{"GetRomVersion", {}};
inline const LibraryCall kProbe{"ProbeMem", {}};

inline bool IsPortCall(const LibraryCall& call) {
    return call.function == "ProcWriteToASIC" || call.function == "ProcReadFromASIC" ||
           call.function == "SF_WaitReady";
}

// The calls besides register reads, register writes and SF_WaitReady.
inline std::vector<LibraryCall> DeviceCalls(const SimulatedCamera& camera) {
    std::vector<LibraryCall> calls;
    std::copy_if(camera.calls().begin(), camera.calls().end(), std::back_inserter(calls),
                 [](const LibraryCall& call) { return !IsPortCall(call); });
    return calls;
}

inline std::vector<RegisterWrite> RegisterWrites(const SimulatedCamera& camera) {
    std::vector<RegisterWrite> writes;
    for (const auto& call : camera.calls()) {
        if (call.function == "ProcWriteToASIC")
            writes.emplace_back(static_cast<std::uint16_t>(call.arguments.at(0)),
                                static_cast<std::uint8_t>(call.arguments.at(1)));
    }
    return writes;
}

inline std::ptrdiff_t CountCalls(const SimulatedCamera& camera, const LibraryCall& wanted) {
    return std::count(camera.calls().begin(), camera.calls().end(), wanted);
}

inline std::ptrdiff_t CountCalls(const SimulatedCamera& camera, std::string_view function) {
    return std::count_if(camera.calls().begin(), camera.calls().end(),
                         [&](const LibraryCall& call) { return call.function == function; });
}

inline std::vector<std::vector<std::uint8_t>> SentFrames(const SimulatedCamera& camera) {
    std::vector<std::vector<std::uint8_t>> sent;
    for (const auto& frame : camera.flashFrames())
        sent.push_back(frame.sent);
    return sent;
}

// True when SF_WaitReady directly follows every write that starts a transfer (register 0x1081),
// so that the port is never touched while a transfer runs.
inline bool EveryTransferIsWaitedFor(const SimulatedCamera& camera) {
    const auto& calls = camera.calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        bool starts = calls[i].function == "ProcWriteToASIC" && calls[i].arguments.at(0) == 0x1081;
        if (starts && (i + 1 == calls.size() || calls[i + 1].function != "SF_WaitReady"))
            return false;
    }
    return true;
}

} // namespace tindrel::test
