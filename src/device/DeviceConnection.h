#pragma once

#include "common/MessageSink.h"
#include "device/Backend.h"
#include "device/TindrelLib.h"

#include <string>

namespace tindrel {

// The two wordings of the camera-initialisation failure; each caller names the one it shows.
enum class InitFailureText { Lower, Capitalised };

enum class OpenStatus {
    Open,
    NoDevice,
    UnknownBackend,
    CameraInitFailed,
    RomVersionFailed,
    ProbeFailed,
    // Another thread holds the device's lease.
    Busy,
};

// One connection for one user action: takes the device's lease, opens the library, reads and
// classifies the ROM version, probes the storage where asked, and closes on every way out (the
// destructor closes whatever is still open and gives the lease back). While another thread holds
// the lease, open() shows "The camera is busy..." and calls nothing. A close that fails shows
// "Close Device Failed!": the library keeps the action's changes when it closes, so they may be
// lost.
class DeviceConnection {
public:
    DeviceConnection(TindrelLib& lib, MessageSink& sink, InitFailureText wording);
    ~DeviceConnection();
    DeviceConnection(const DeviceConnection&) = delete;
    DeviceConnection& operator=(const DeviceConnection&) = delete;

    // Opens and, unless told not to, reads and classifies the ROM version; on failure the message
    // has been shown and nothing stays open.
    OpenStatus open(bool readRomVersion = true);
    // ProbeMem; on failure shows "ProbeMem Failed!" and closes.
    bool probeMemory();
    void close();

    bool isOpen() const { return open_; }
    int driverMode() const { return driverMode_; }
    const RomVersion& romVersion() const { return version_; }
    BackendClass backend() const { return backend_; }
    MemoryKind memoryKind() const { return memoryKind_; }
    TindrelLib& lib() { return lib_; }

private:
    TindrelLib& lib_;
    MessageSink& sink_;
    InitFailureText wording_;
    void releaseLease();

    bool open_ = false;
    bool leased_ = false;
    int driverMode_ = 0;
    RomVersion version_;
    BackendClass backend_ = BackendClass::Fixed2048;
    MemoryKind memoryKind_ = MemoryKind::SerialFlash;
};

// "ZELTO %c%c%c%c%c v%d": the tag text and the firmware generation as a signed decimal.
std::string WindowTitle(const RomVersion& version);
// The five tag characters of the ROM version, as text.
std::string RomVersionText(const RomVersion& version);

} // namespace tindrel
