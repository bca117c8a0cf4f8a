#pragma once

#include "device/sim/CameraProfile.h"
#include "device/sim/SimulatedCamera.h"

#include <filesystem>
#include <memory>

namespace tindrel {

// A virtual camera on disk: a folder holding the profile and the storage images.
namespace camera_file {
constexpr const char* Profile = "profile";
constexpr const char* Flash = "flash.bin";
constexpr const char* Eeprom = "eeprom.bin";
constexpr const char* Rom = "rom.bin";
} // namespace camera_file

struct CameraFolderContents {
    CameraProfile profile;
    CameraImages images;
};

// Reads an image of at most size bytes, padding a shorter one with 0xFF; throws SimError when the
// file cannot be read or is longer.
std::vector<std::uint8_t> ReadImageFile(const std::filesystem::path& file, std::size_t size);

// Throws SimError when a file is missing, unreadable or does not fit.
CameraFolderContents LoadCameraFolder(const std::filesystem::path& folder);
std::unique_ptr<SimulatedCamera> OpenCameraFolder(const std::filesystem::path& folder,
                                                  Waiter& waiter);

// Writes every file of a new or existing folder, each through a temporary file and a rename.
void WriteCameraFolder(const std::filesystem::path& folder, const CameraFolderContents& contents);
// Writes back what a program can change: the profile (its flash status), flash and EEPROM.
void SaveCameraState(const std::filesystem::path& folder, const SimulatedCamera& camera);

// Replaces a file by writing a temporary file beside it and renaming it over the old one.
void WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

} // namespace tindrel
