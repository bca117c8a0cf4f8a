/*
 * Implements tindrel-sim create: collects profile settings and image files from the command line,
 * checks them, and writes a new virtual camera folder. AddCreateOptions registers one option per
 * entry of kProfileOptions and kImageOptions, recording profile settings in CreateArguments in
 * their given order. RunCreate builds the folder contents with contentsFrom before it touches the
 * disk. contentsFrom applies the settings, rejects impossible profiles and lays any image files
 * over blank images. Every argument problem is raised as BadArguments.
 */
#include "device/Backend.h"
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
    std::string_view help;
};

// contentsFrom looks up each setting's profile key by these option names, so option and key must
// stay paired in this one list.
constexpr std::array<ProfileOption, 11> kProfileOptions{{
    {"--rom", "rom-version",
     "ROM version: the five tag characters, then bytes 5, 6 and 7 in hex (694R0,01,20,05)"},
    {"--memory", "memory", "what ProbeMem reports: flash, eeprom or none (compact backends)"},
    {"--eeprom-size", "eeprom-size", "EEPROM bytes: 64, 128, 256, 512 or 1024"},
    {"--flash-chip", "flash-chip", "serial flash model as list-chips prints it, or UNKNOWN"},
    {"--flash-status", "flash-status", "flash status register at power-up, hex"},
    {"--bypass", "bypass-length", "bypass length GetBypassLength reports"},
    {"--new-sensor-table", "new-sensor-table", "IsNewSensorTable answer: yes or no"},
    {"--open-result", "open-result", "what Initialize_DriverInterface returns"},
    {"--reset-result", "reset-result", "what ResetDevice returns"},
    {"--timing", "timing", "instant or realistic device timing"},
    {"--fail", "fail",
     "a fault, repeatable: rom-version, probe, erase, bypass, close, read@ADDR, write@ADDR, "
     "stuck@ADDR, flip@ADDR (ADDR hex), fail-nth@N, disconnect@N or throw-nth@N"},
}};

struct ImageOption {
    std::string_view option;
    // Points at the CreateArguments field the option fills, letting one loop bind all three
    // options.
    std::optional<std::filesystem::path> CreateArguments::*file;
    std::string_view help;
};

constexpr std::array<ImageOption, 3> kImageOptions{{
    {"--flash-image", &CreateArguments::flashImage, "64 KiB file for the serial flash"},
    {"--eeprom-image", &CreateArguments::eepromImage, "file of the EEPROM's size"},
    {"--rom-image", &CreateArguments::romImage, "64 KiB file for the chip's ROM"},
}};

void readImage(const std::optional<std::filesystem::path>& file, std::size_t size,
               std::vector<std::uint8_t>& image) {
    // Without a file, the blank image made from the profile stays in place.
    if (!file)
        return;
    try {
        image = ReadImageFile(*file, size);
    } catch (const SimError& error) {
        throw BadArguments(error.what());
    }
}

// Three digits, "R" and one more character: the tag of every chip family the tool knows.
bool isChipTag(const RomVersionBytes& version) {
    // The fourth character may also be a lowercase r, and the fifth is not checked: 694R0 passes,
    // 69AR0 does not.
    const auto digit = [](std::uint8_t c) { return c >= '0' && c <= '9'; };
    return digit(version[0]) && digit(version[1]) && digit(version[2]) &&
           (version[3] == 'R' || version[3] == 'r');
}

// Refuses profiles that no camera has.
void checkCombination(const CameraProfile& profile) {
    if (!isChipTag(profile.romVersion))
        throw BadArguments("--rom: the tag must be three digits, \"R\" and one more character, "
                           "such as 694R0");
    // The backend follows from the ROM version alone, so --memory is judged against that version.
    const BackendClass backend = ClassifyBackend(RomVersion{profile.romVersion});
    if (!IsCompactBackend(backend) && profile.memory != MemoryKind::SerialFlash)
        throw BadArguments("--memory: a " + std::string(BackendName(backend)) +
                           " camera has serial flash; only the compact backends have another");
}

CameraFolderContents contentsFrom(const CreateArguments& arguments, const SimContext& context) {
    CameraFolderContents contents;
    // Settings are applied in the order given, so a later value for the same key overrides an
    // earlier one. All are applied before any image is read.
    for (const auto& [option, value] : arguments.settings) {
        const auto setting =
            std::find_if(kProfileOptions.begin(), kProfileOptions.end(),
                         [&](const ProfileOption& o) { return o.option == option; });
        try {
            ApplyProfileSetting(contents.profile, setting->key, value, option);
        } catch (const SimError& error) {
            throw BadArguments(error.what());
        }
    }
    // Checked only once every setting is in, since the ROM version and the memory kind come from
    // separate options.
    checkCombination(contents.profile);
    contents.images = BlankImages(contents.profile);
    const auto resolved = [&](const std::optional<std::filesystem::path>& file) {
        return file ? std::optional(Resolve(context, file->string())) : std::nullopt;
    };
    // The EEPROM file is sized against the profile's eeprom-size, which is why images are read
    // only after the settings.
    readImage(resolved(arguments.flashImage), kFlashSize, contents.images.flash);
    readImage(resolved(arguments.eepromImage), contents.profile.eepromSize, contents.images.eeprom);
    readImage(resolved(arguments.romImage), kRomSize, contents.images.rom);
    return contents;
}

bool isEmptyOrMissing(const std::filesystem::path& folder) {
    std::error_code error;
    // A path that does not exist counts as free. An existing regular file is not a directory, so
    // it is refused.
    if (!std::filesystem::exists(folder, error))
        return true;
    return std::filesystem::is_directory(folder, error) && std::filesystem::is_empty(folder, error);
}

} // namespace

void AddCreateOptions(CLI::App& create, CreateArguments& arguments) {
    create.add_option("DIR", arguments.folder, "the camera's folder, new or empty")->required();
    for (const auto& option : kProfileOptions) {
        const std::string name(option.option);
        // name is captured by value because the loop's string ends with each iteration. arguments
        // is captured by reference, so it must outlive parsing.
        auto* added = create.add_option_function<std::vector<std::string>>(
            name,
            [&arguments, name](const std::vector<std::string>& values) {
                for (const auto& value : values)
                    arguments.settings.emplace_back(name, value);
            },
            std::string(option.help));
        // One value an occurrence; a repeated option adds a setting (the last one wins, faults add
        // up).
        added->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        // Only --rom is required; every other key keeps the profile's default when not given.
        if (option.key == "rom-version")
            added->required();
    }
    for (const auto& option : kImageOptions)
        create.add_option(std::string(option.option), arguments.*(option.file),
                          std::string(option.help));
}

int RunCreate(const CreateArguments& arguments, const SimContext& context, std::ostream& out) {
    // Normalising keeps a trailing slash as an empty filename, as in cams/one/. The parent step
    // then yields cams/one, so the hidden name below is built from one.
    auto folder = Resolve(context, arguments.folder).lexically_normal();
    if (folder.filename().empty())
        folder = folder.parent_path();
    // All arguments, image files included, are checked before the folder is tested or anything is
    // written.
    auto contents = contentsFrom(arguments, context);
    if (!isEmptyOrMissing(folder))
        throw BadArguments(folder.string() + " already exists and is not empty");

    // Build the camera beside its place and move it in with one rename, so that a failure leaves
    // no half-made camera behind.
    auto hidden = folder.filename().string();
    // For cams/one this gives cams/.one.creating, in the same parent, so the rename stays within
    // one directory.
    hidden.insert(0, ".");
    auto building = folder.parent_path() / (hidden + ".creating");
    std::filesystem::create_directories(folder.parent_path());
    // Clears whatever an earlier interrupted run left under the same name.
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
