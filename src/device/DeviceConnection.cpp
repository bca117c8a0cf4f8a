/*
 * Runs one device session over TindrelLib and reports every failure through the MessageSink.
 * open() takes the lease, calls Initialize_DriverInterface and, if asked, reads and classifies the
 * ROM version. Each failure path gives back what it took. close() and the destructor release the
 * lease whether or not the library was opened. Two free helpers format the ROM tag for display.
 */
#include "device/DeviceConnection.h"

#include "device/DeviceMessages.h"

#include <algorithm>
#include <utility>

namespace tindrel {

DeviceConnection::DeviceConnection(TindrelLib& lib, MessageSink& sink, InitFailureText wording)
    : lib_(lib), sink_(sink), wording_(wording) {}

DeviceConnection::~DeviceConnection() {
    close();
}

OpenStatus DeviceConnection::open(bool readRomVersion) {
    // A second open() first ends the earlier session, so one connection never holds two lease
    // levels.
    close();
    if (!lib_.lease().tryAcquire()) {
        sink_.message(MessageOf(DeviceMessage::DeviceBusy));
        return OpenStatus::Busy;
    }
    // This is set before the library call so each failure path's releaseLease gives the lease
    // back.
    leased_ = true;
    const int result = lib_.Initialize_DriverInterface();
    // Results below 1 are failures. The two known codes get their own messages, any other gets the
    // init failure in the caller's wording, and a positive result is kept as driverMode_.
    if (result < 1) {
        releaseLease();
        if (result == open_result::NoDevice) {
            sink_.message(MessageOf(DeviceMessage::NoDevice));
            return OpenStatus::NoDevice;
        }
        if (result == open_result::UnknownBackend) {
            sink_.message(MessageOf(DeviceMessage::UnknownBackend));
            return OpenStatus::UnknownBackend;
        }
        sink_.message(MessageOf(wording_ == InitFailureText::Lower
                                    ? DeviceMessage::CameraInitFailedLower
                                    : DeviceMessage::CameraInitFailedCapitalised));
        return OpenStatus::CameraInitFailed;
    }
    open_ = true;
    driverMode_ = result;
    // Without the read, version_ and backend_ keep what they held before, at first zero bytes and
    // Fixed2048.
    if (!readRomVersion)
        return OpenStatus::Open;
    if (!lib_.GetRomVersion(version_.bytes)) {
        sink_.message(MessageOf(DeviceMessage::RomVersionFailed));
        close();
        return OpenStatus::RomVersionFailed;
    }
    backend_ = ClassifyBackend(version_);
    // This resets the kind from any earlier probe until probeMemory() reports one.
    memoryKind_ = MemoryKind::SerialFlash;
    return OpenStatus::Open;
}

bool DeviceConnection::probeMemory() {
    std::uint8_t kind = 0;
    // On a closed connection this also shows "ProbeMem Failed!", and close() then only releases
    // any lease.
    if (!open_ || !lib_.ProbeMem(kind)) {
        sink_.message(MessageOf(DeviceMessage::ProbeFailed));
        close();
        return false;
    }
    // Kept as reported: callers leave the controls alone for a kind they do not know.
    memoryKind_ = static_cast<MemoryKind>(kind);
    return true;
}

void DeviceConnection::close() {
    if (open_) {
        open_ = false;
        // The library keeps what the action changed when it closes; a failed close may have lost
        // it. The lease goes back even when closing throws.
        struct Release {
            DeviceConnection& connection;
            ~Release() { connection.releaseLease(); }
        } release{*this};
        if (!lib_.UnInitialize_DriverInterface())
            sink_.message(MessageOf(DeviceMessage::CloseFailed));
        return;
    }
    // This gives back a lease taken by open() when the library never opened. releaseLease does
    // nothing without a lease, so repeated close() calls are harmless.
    releaseLease();
}

void DeviceConnection::releaseLease() {
    if (std::exchange(leased_, false))
        lib_.lease().release();
}

std::string RomVersionText(const RomVersion& version) {
    // All five tag bytes are copied, zero bytes included, so zeros stay inside the text.
    return std::string(version.bytes.begin(), version.bytes.begin() + 5);
}

std::string WindowTitle(const RomVersion& version) {
    std::string title =
        "ZELTO " + RomVersionText(version) + " v" + std::to_string(int{version.generation()});
    // A zero tag byte ends the title, as it ends a window caption.
    title.resize(std::min(title.size(), title.find('\0')));
    return title;
}

} // namespace tindrel
