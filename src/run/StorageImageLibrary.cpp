/*
 * Implements the image-backed device library. The constructor picks the read and write request
 * codes for the image's storage kind. ReqToDriver serves reads that fit inside the image from the
 * image and passes other requests to the wrapped device. Erases and register writes return false
 * without reaching the device, and every other call is forwarded unchanged. Both the device and
 * the image are referenced, so they must outlive this object.
 */
#include "run/StorageImageLibrary.h"

#include <algorithm>

namespace tindrel {

StorageImageLibrary::StorageImageLibrary(TindrelLib& device, MemoryKind kind,
                                         std::span<const std::uint8_t> image)
    : device_(device),
      readRequest_(kind == MemoryKind::Eeprom ? request::ReadEeprom : request::ReadSerialFlash),
      writeRequest_(kind == MemoryKind::Eeprom ? request::WriteEeprom : request::WriteSerialFlash),
      image_(image) {}

bool StorageImageLibrary::ReqToDriver(std::uint8_t requestCode, std::uint32_t address,
                                      std::span<std::uint8_t> buffer) {
    // A write to the image's storage kind is refused before it can reach the device.
    if (requestCode == writeRequest_)
        return false;
    // The bounds are tested as address > size and then length > size - address, so no sum can
    // overflow. For example, size 256, address 250 and length 8 fail this test and go to the
    // device.
    if (requestCode != readRequest_ || address > image_.size() ||
        buffer.size() > image_.size() - address)
        return device_.ReqToDriver(requestCode, address, buffer);
    // A read that fits is copied from the image, and the device is not asked.
    std::copy_n(image_.begin() + address, buffer.size(), buffer.begin());
    return true;
}

// Erases are refused so that the storage stays as the image shows it.
bool StorageImageLibrary::EraseSF() {
    return false;
}

bool StorageImageLibrary::SectorEraseSF(int) {
    return false;
}

int StorageImageLibrary::Initialize_DriverInterface() {
    return device_.Initialize_DriverInterface();
}

bool StorageImageLibrary::UnInitialize_DriverInterface() {
    return device_.UnInitialize_DriverInterface();
}

bool StorageImageLibrary::GetRomVersion(RomVersionBytes& version) {
    return device_.GetRomVersion(version);
}

bool StorageImageLibrary::ProbeMem(std::uint8_t& kind) {
    return device_.ProbeMem(kind);
}

bool StorageImageLibrary::GetBypassLength(std::uint32_t& length) {
    return device_.GetBypassLength(length);
}

bool StorageImageLibrary::SetWriteProtect(bool protect, std::uint16_t& status,
                                          std::uint8_t& protection) {
    return device_.SetWriteProtect(protect, status, protection);
}

int StorageImageLibrary::GetFlashType() {
    return device_.GetFlashType();
}

void StorageImageLibrary::SetFlashType(int code) {
    device_.SetFlashType(code);
}

bool StorageImageLibrary::PullCpuRate(bool raise) {
    return device_.PullCpuRate(raise);
}

int StorageImageLibrary::ResetDevice() {
    return device_.ResetDevice();
}

bool StorageImageLibrary::IsNewSensorTable() {
    return device_.IsNewSensorTable();
}

bool StorageImageLibrary::ProcReadFromASIC(std::uint16_t reg, std::uint8_t& value) {
    return device_.ProcReadFromASIC(reg, value);
}

// Register writes are refused because they can reach the flash's command port.
bool StorageImageLibrary::ProcWriteToASIC(std::uint16_t, std::uint8_t) {
    return false;
}

bool StorageImageLibrary::SF_WaitReady() {
    return device_.SF_WaitReady();
}

bool StorageImageLibrary::SF_CMDread_Status(std::uint8_t& status) {
    return device_.SF_CMDread_Status(status);
}

} // namespace tindrel
