#include "device/sim/CameraFolder.h"
#include "device/sim/CameraProfile.h"
#include "sim/SimArguments.h"
#include "sim/SimCommand.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace tindrel {
namespace {

// Options that set a profile key; the value is checked as a profile line would be.
struct ProfileOption {
    std::string_view option;
    std::string_view key;
};

constexpr std::array<ProfileOption, 11> kProfileOptions{{
    {"--rom", "rom-version"},
    {"--memory", "memory"},
    {"--eeprom-size", "eeprom-size"},
    {"--flash-chip", "flash-chip"},
    {"--flash-status", "flash-status"},
    {"--bypass", "bypass-length"},
    {"--new-sensor-table", "new-sensor-table"},
    {"--open-result", "open-result"},
    {"--reset-result", "reset-result"},
    {"--timing", "timing"},
    {"--fail", "fail"},
}};

struct ImageFiles {
    std::optional<std::filesystem::path> flash;
    std::optional<std::filesystem::path> eeprom;
    std::optional<std::filesystem::path> rom;
};

struct ImageOption {
    std::string_view option;
    std::optional<std::filesystem::path> ImageFiles::*file;
};

constexpr std::array<ImageOption, 3> kImageOptions{{
    {"--flash-image", &ImageFiles::flash},
    {"--eeprom-image", &ImageFiles::eeprom},
    {"--rom-image", &ImageFiles::rom},
}};

void readImage(const std::optional<std::filesystem::path>& file, std::size_t size,
               std::vector<std::uint8_t>& image) {
    if (!file)
        return;
    try {
        image = ReadImageFile(*file, size);
    } catch (const SimError& error) {
        throw BadArguments(error.what());
    }
}

CameraFolderContents contentsFrom(const std::vector<std::string>& args, const SimContext& context) {
    CameraFolderContents contents;
    ImageFiles images;
    bool romGiven = false;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        const auto& option = args[i];
        if (i + 1 >= args.size())
            throw BadArguments(option + " needs a value");
        const auto& value = args[i + 1];
        auto setting = std::find_if(kProfileOptions.begin(), kProfileOptions.end(),
                                    [&](const ProfileOption& o) { return o.option == option; });
        auto image = std::find_if(kImageOptions.begin(), kImageOptions.end(),
                                  [&](const ImageOption& o) { return o.option == option; });
        if (setting != kProfileOptions.end()) {
            try {
                ApplyProfileSetting(contents.profile, setting->key, value, option);
            } catch (const SimError& error) {
                throw BadArguments(error.what());
            }
            romGiven = romGiven || option == "--rom";
        } else if (image != kImageOptions.end()) {
            images.*(image->file) = Resolve(context, value);
        } else {
            throw BadArguments("unknown option " + option);
        }
    }
    if (!romGiven)
        throw BadArguments("create needs --rom, such as --rom 694R0,01,20,05");
    contents.images = BlankImages(contents.profile);
    readImage(images.flash, kFlashSize, contents.images.flash);
    readImage(images.eeprom, contents.profile.eepromSize, contents.images.eeprom);
    readImage(images.rom, kRomSize, contents.images.rom);
    return contents;
}

bool isEmptyOrMissing(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::exists(folder, error))
        return true;
    return std::filesystem::is_directory(folder, error) && std::filesystem::is_empty(folder, error);
}

} // namespace

int RunCreate(const std::vector<std::string>& args, const SimContext& context, std::ostream& out) {
    if (args.size() < 2 || args[1].starts_with("--"))
        throw BadArguments("create needs the camera folder: create DIR --rom 694R0,01,20,05 ...");
    auto folder = Resolve(context, args[1]).lexically_normal();
    if (folder.filename().empty())
        folder = folder.parent_path();
    auto contents = contentsFrom(args, context);
    if (!isEmptyOrMissing(folder))
        throw BadArguments(folder.string() + " already exists and is not empty");

    // Build the camera beside its place and move it in with one rename, so that a failure leaves
    // no half-made camera behind.
    auto hidden = folder.filename().string();
    hidden.insert(0, ".");
    auto building = folder.parent_path() / (hidden + ".creating");
    std::filesystem::create_directories(folder.parent_path());
    std::filesystem::remove_all(building);
    std::filesystem::create_directory(building);
    try {
        WriteCameraFolder(building, contents);
        std::filesystem::rename(building, folder);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(building, ignored);
        throw;
    }
    out << "created " << folder.string() << "\n";
    return sim_exit::Done;
}

} // namespace tindrel
