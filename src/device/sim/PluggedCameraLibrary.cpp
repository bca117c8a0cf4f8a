/*
 * Wraps a simulated camera loaded from the folder the bus shows at one port, and forwards each
 * library call only while that same folder is still plugged. Opening loads the folder and keeps
 * the camera only if it reports itself open. Every close or detected unplug writes the camera's
 * state back to the folder it came from.
 */
#include "device/sim/PluggedCameraLibrary.h"

#include "device/sim/CameraBus.h"
#include "device/sim/CameraFolder.h"
#include "device/sim/SimError.h"

namespace tindrel {

PluggedCameraLibrary::PluggedCameraLibrary(std::filesystem::path bus, Waiter& waiter, int port)
    : bus_(std::move(bus)), waiter_(waiter), port_(port) {}

int PluggedCameraLibrary::Initialize_DriverInterface() {
    // Reopening first closes and saves the camera already held.
    if (camera_)
        UnInitialize_DriverInterface();
    auto plugged = PluggedCamera(bus_, port_);
    if (!plugged || !std::filesystem::is_directory(*plugged))
        return open_result::NoDevice;
    try {
        camera_ = OpenCameraFolder(*plugged, waiter_);
    } catch (const SimError&) {
        // A folder that cannot be loaded gives 0 and leaves no camera held.
        return 0;
    }
    int result = camera_->Initialize_DriverInterface();
    // A camera that refused to open is dropped without saving, and folder_ keeps its old value.
    if (camera_->isOpen())
        folder_ = *plugged;
    else
        camera_.reset();
    return result;
}

bool PluggedCameraLibrary::UnInitialize_DriverInterface() {
    if (!connected())
        return false;
    bool closed = camera_->UnInitialize_DriverInterface();
    // letGo runs before closed is tested, so the state is saved even when the close failed; the
    // result is true only if both succeeded.
    return letGo() && closed;
}

bool PluggedCameraLibrary::connected() {
    if (!camera_)
        return false;
    // Compares with the folder that was opened, so another camera plugged into the port counts as
    // a disconnect.
    if (PluggedCamera(bus_, port_) == folder_)
        return true;
    // The save result is dropped here; the calling operation fails either way.
    letGo();
    return false;
}

bool PluggedCameraLibrary::letGo() {
    bool saved = true;
    try {
        SaveCameraState(folder_, *camera_);
    } catch (const SimError&) {
        saved = false;
    }
    camera_.reset();
    return saved;
}

bool PluggedCameraLibrary::GetRomVersion(RomVersionBytes& version) {
    return connected() && camera_->GetRomVersion(version);
}

bool PluggedCameraLibrary::ProbeMem(std::uint8_t& kind) {
    return connected() && camera_->ProbeMem(kind);
}

bool PluggedCameraLibrary::ReqToDriver(std::uint8_t requestCode, std::uint32_t address,
                                       std::span<std::uint8_t> buffer) {
    return connected() && camera_->ReqToDriver(requestCode, address, buffer);
}

bool PluggedCameraLibrary::GetBypassLength(std::uint32_t& length) {
    return connected() && camera_->GetBypassLength(length);
}

bool PluggedCameraLibrary::SetWriteProtect(bool protect, std::uint16_t& status,
                                           std::uint8_t& protection) {
    return connected() && camera_->SetWriteProtect(protect, status, protection);
}

bool PluggedCameraLibrary::EraseSF() {
    return connected() && camera_->EraseSF();
}

bool PluggedCameraLibrary::SectorEraseSF(int sector) {
    return connected() && camera_->SectorEraseSF(sector);
}

int PluggedCameraLibrary::GetFlashType() {
    // flashType_ outlives connections: it is kept across opens and is only read or written while
    // connected.
    return connected() ? flashType_ : 0;
}

void PluggedCameraLibrary::SetFlashType(int code) {
    if (connected())
        flashType_ = code;
}

bool PluggedCameraLibrary::PullCpuRate(bool raise) {
    return connected() && camera_->PullCpuRate(raise);
}

int PluggedCameraLibrary::ResetDevice() {
    return connected() ? camera_->ResetDevice() : 0;
}

bool PluggedCameraLibrary::IsNewSensorTable() {
    return connected() && camera_->IsNewSensorTable();
}

bool PluggedCameraLibrary::ProcReadFromASIC(std::uint16_t reg, std::uint8_t& value) {
    return connected() && camera_->ProcReadFromASIC(reg, value);
}

bool PluggedCameraLibrary::ProcWriteToASIC(std::uint16_t reg, std::uint8_t value) {
    return connected() && camera_->ProcWriteToASIC(reg, value);
}

bool PluggedCameraLibrary::SF_WaitReady() {
    return connected() && camera_->SF_WaitReady();
}

bool PluggedCameraLibrary::SF_CMDread_Status(std::uint8_t& status) {
    return connected() && camera_->SF_CMDread_Status(status);
}

} // namespace tindrel
