// The simulated camera as a maker's shared object: the device-access functions of TindrelDevice.h
// over the plugged camera of the simulated bus, with the same faults and timing as the library
// built into the program. The bus is $TINDREL_SIM_BUS (or its fallbacks) and the port
// $TINDREL_SIM_PORT, both read again at each open, so a program that points the variables at
// another bus or port reaches it from the next action on. A port variable that names no port
// fails the open rather than reach another port's camera.
// Realistic timing blocks in the calls, as a real library's calls do.
#include "device/TindrelDevice.h"
#include "device/sim/CameraBus.h"
#include "device/sim/PluggedCameraLibrary.h"

#include <algorithm>
#include <memory>

namespace tindrel {
namespace {

// Callers make one call at a time (the header's rule), so nothing here is locked.
struct SimDevice {
    SleepingWaiter waiter;
    std::filesystem::path bus;
    int port = 0;
    std::unique_ptr<PluggedCameraLibrary> library;
};

SimDevice& Device() {
    static SimDevice device;
    return device;
}

// No exception crosses the C interface: a call that throws (a throw-nth fault, a camera folder
// that cannot be written) answers with the call's failure.
template <typename Result, typename Call> Result Guarded(Result failure, Call&& call) {
    SimDevice& device = Device();
    if (!device.library)
        return failure;
    try {
        return call(*device.library);
    } catch (...) {
        return failure;
    }
}

} // namespace
} // namespace tindrel

using tindrel::Guarded;
using tindrel::PluggedCameraLibrary;

extern "C" {

int Initialize_DriverInterface(void) {
    tindrel::SimDevice& device = tindrel::Device();
    try {
        std::filesystem::path bus = tindrel::DefaultBusDirectory();
        const int port = tindrel::DefaultBusPort();
        if (!device.library || bus != device.bus || port != device.port) {
            device.library = std::make_unique<PluggedCameraLibrary>(bus, device.waiter, port);
            device.bus = std::move(bus);
            device.port = port;
        }
    } catch (...) {
        return 0;
    }
    return Guarded(0, [](PluggedCameraLibrary& lib) { return lib.Initialize_DriverInterface(); });
}

bool UnInitialize_DriverInterface(void) {
    return Guarded(false,
                   [](PluggedCameraLibrary& lib) { return lib.UnInitialize_DriverInterface(); });
}

bool GetRomVersion(char* version) {
    return Guarded(false, [version](PluggedCameraLibrary& lib) {
        tindrel::RomVersionBytes bytes{};
        if (!lib.GetRomVersion(bytes))
            return false;
        std::copy(bytes.begin(), bytes.end(), version);
        return true;
    });
}

bool ProbeMem(unsigned char* kind) {
    return Guarded(false, [kind](PluggedCameraLibrary& lib) { return lib.ProbeMem(*kind); });
}

bool ReqToDriver(unsigned char request, uint32_t address, unsigned char* buffer, uint32_t length) {
    return Guarded(false, [=](PluggedCameraLibrary& lib) {
        return lib.ReqToDriver(request, address, {buffer, length});
    });
}

bool GetBypassLength(uint32_t* length) {
    return Guarded(false,
                   [length](PluggedCameraLibrary& lib) { return lib.GetBypassLength(*length); });
}

bool SetWriteProtect(bool protect, uint16_t* status, unsigned char* protection) {
    return Guarded(false, [=](PluggedCameraLibrary& lib) {
        return lib.SetWriteProtect(protect, *status, *protection);
    });
}

bool EraseSF(void) {
    return Guarded(false, [](PluggedCameraLibrary& lib) { return lib.EraseSF(); });
}

bool SectorEraseSF(int sector) {
    return Guarded(false,
                   [sector](PluggedCameraLibrary& lib) { return lib.SectorEraseSF(sector); });
}

int GetFlashType(void) {
    return Guarded(0, [](PluggedCameraLibrary& lib) { return lib.GetFlashType(); });
}

void SetFlashType(int code) {
    Guarded(false, [code](PluggedCameraLibrary& lib) {
        lib.SetFlashType(code);
        return true;
    });
}

bool PullCpuRate(bool raise) {
    return Guarded(false, [raise](PluggedCameraLibrary& lib) { return lib.PullCpuRate(raise); });
}

int ResetDevice(void) {
    return Guarded(0, [](PluggedCameraLibrary& lib) { return lib.ResetDevice(); });
}

bool IsNewSensorTable(void) {
    return Guarded(false, [](PluggedCameraLibrary& lib) { return lib.IsNewSensorTable(); });
}

bool ProcReadFromASIC(uint16_t reg, unsigned char* value) {
    return Guarded(false,
                   [=](PluggedCameraLibrary& lib) { return lib.ProcReadFromASIC(reg, *value); });
}

bool ProcWriteToASIC(uint16_t reg, unsigned char value) {
    return Guarded(false,
                   [=](PluggedCameraLibrary& lib) { return lib.ProcWriteToASIC(reg, value); });
}

bool SF_WaitReady(void) {
    return Guarded(false, [](PluggedCameraLibrary& lib) { return lib.SF_WaitReady(); });
}

bool SF_CMDread_Status(unsigned char* status) {
    return Guarded(false,
                   [status](PluggedCameraLibrary& lib) { return lib.SF_CMDread_Status(*status); });
}
}
