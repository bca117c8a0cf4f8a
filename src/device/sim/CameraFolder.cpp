/*
 * Loads and saves a virtual camera kept as a folder of four files: a text profile and flash,
 * EEPROM and ROM images. Loading parses the profile first because the EEPROM image's allowed size
 * comes from it, while the flash and ROM images have fixed sizes. OpenCameraFolder hands the
 * loaded profile and images to a SimulatedCamera. Saving writes each file through a temporary file
 * and a rename; SaveCameraState leaves the ROM image as it was.
 */
#include "device/sim/CameraFolder.h"

#include "common/FileAccess.h"
#include "device/sim/SimError.h"

#include <fstream>
#include <iterator>

namespace tindrel {
namespace {

std::span<const std::uint8_t> textBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Binary mode passes line endings to the profile parser unchanged; its trim then drops a trailing
// carriage return.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw SimError("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::vector<std::uint8_t> ReadImageFile(const std::filesystem::path& file, std::size_t size) {
    std::error_code error;
    // The size is checked before reading, so an oversized image is refused without being loaded.
    auto length = std::filesystem::file_size(file, error);
    if (error)
        throw SimError("cannot read " + file.string());
    if (length > size)
        throw SimError(file.string() + " holds " + std::to_string(length) +
                       " bytes, more than the " + std::to_string(size) + " of the storage");
    // The buffer starts as size bytes of 0xFF and only the first length bytes are overwritten; a
    // 100-byte file for a 256-byte EEPROM leaves bytes 100..255 at 0xFF.
    std::vector<std::uint8_t> image(size, 0xFF);
    std::ifstream in(file, std::ios::binary);
    // A zero-length file reads nothing and succeeds, giving an image made up entirely of 0xFF.
    if (!in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(length)))
        throw SimError("cannot read " + file.string());
    return image;
}

CameraFolderContents LoadCameraFolder(const std::filesystem::path& folder) {
    CameraFolderContents contents;
    // The profile is parsed before the images because its eeprom-size decides how long eeprom.bin
    // may be.
    contents.profile = ParseProfile(readText(folder / camera_file::Profile));
    contents.images.flash = ReadImageFile(folder / camera_file::Flash, kFlashSize);
    contents.images.eeprom =
        ReadImageFile(folder / camera_file::Eeprom, contents.profile.eepromSize);
    contents.images.rom = ReadImageFile(folder / camera_file::Rom, kRomSize);
    return contents;
}

std::unique_ptr<SimulatedCamera> OpenCameraFolder(const std::filesystem::path& folder,
                                                  Waiter& waiter) {
    auto contents = LoadCameraFolder(folder);
    return std::make_unique<SimulatedCamera>(std::move(contents.profile),
                                             std::move(contents.images), waiter);
}

void WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    if (!WriteWholeFileAtomically(file, bytes))
        throw SimError("cannot write " + file.string());
}

void WriteCameraFolder(const std::filesystem::path& folder, const CameraFolderContents& contents) {
    // The files are replaced one after another, each on its own, with the profile last.
    WriteFileAtomically(folder / camera_file::Flash, contents.images.flash);
    WriteFileAtomically(folder / camera_file::Eeprom, contents.images.eeprom);
    WriteFileAtomically(folder / camera_file::Rom, contents.images.rom);
    WriteFileAtomically(folder / camera_file::Profile, textBytes(FormatProfile(contents.profile)));
}

void SaveCameraState(const std::filesystem::path& folder, const SimulatedCamera& camera) {
    // Only flash, EEPROM and profile are written back; rom.bin keeps the content it was loaded
    // with.
    WriteFileAtomically(folder / camera_file::Flash, camera.flash());
    WriteFileAtomically(folder / camera_file::Eeprom, camera.eeprom());
    WriteFileAtomically(folder / camera_file::Profile,
                        textBytes(FormatProfile(camera.currentProfile())));
}

} // namespace tindrel
