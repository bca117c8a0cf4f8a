/*
 * Implements the tindrel-sim command line, which makes, plugs and inspects virtual camera folders
 * on a simulated bus. RunSimCommand declares every subcommand with its arguments, parses once,
 * then dispatches to one handler. Handlers load camera folders, resolve relative paths against the
 * SimContext's working directory, and report on out. BadArguments thrown anywhere below ends with
 * sim_exit::BadArguments, and any other std::exception with sim_exit::Failed, each as one line on
 * err. dump and write reach the flash, EEPROM or ROM image through the member pointers in
 * kStorages.
 */
#include "sim/SimCommand.h"

#include "ToolArguments.h"
#include "device/Backend.h"
#include "device/sim/CameraBus.h"
#include "device/sim/CameraFolder.h"
#include "device/sim/FlashChips.h"
#include "sim/SimArguments.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <span>
#include <string_view>

namespace tindrel {
namespace {

// " on port N" for a numbered port; nothing for port 0.
std::string portText(int port) {
    return port == 0 ? "" : " on port " + std::to_string(port);
}

// Uppercase hex padded to at least digits characters: hex(0x1F, 2) gives 1F, hex(16, 8) gives
// 00000010.
std::string hex(unsigned value, int digits) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%0*X", digits, value);
    return text.data();
}

// A folder that does not load is reported as an argument error, naming the folder as it was typed.
CameraFolderContents loadNamed(const SimContext& context, const std::string& folder) {
    try {
        return LoadCameraFolder(Resolve(context, folder));
    } catch (const SimError& error) {
        throw BadArguments(folder + " is not a virtual camera: " + error.what());
    }
}

int plug(const std::string& folder, int port, const SimContext& context, std::ostream& out) {
    // Loaded only to refuse a folder that is not a camera before the bus is changed; the contents
    // are dropped.
    loadNamed(context, folder);
    PlugCamera(context.bus, Resolve(context, folder), port);
    // Prints the path the bus now records for the port, not the text typed.
    out << "plugged " << PluggedCamera(context.bus, port)->string() << portText(port) << "\n";
    return sim_exit::Done;
}

int unplug(int port, const SimContext& context, std::ostream& out) {
    UnplugCamera(context.bus, port);
    out << "unplugged" << portText(port) << "\n";
    return sim_exit::Done;
}

// The camera on port 0 in full, every numbered port on a line of its own.
int status(const SimContext& context, std::ostream& out) {
    const auto plugged = PluggedPorts(context.bus);
    if (plugged.empty()) {
        out << "nothing plugged\n";
        return sim_exit::Done;
    }
    for (const auto& [port, camera] : plugged) {
        // Each plugged camera's folder is read again here. A failure to load it is not turned into
        // BadArguments.
        const auto profile = LoadCameraFolder(camera).profile;
        const BackendClass backend = ClassifyBackend(RomVersion{profile.romVersion});
        // Numbered ports get a one-line summary; port 0 gets the full listing below.
        if (port != 0) {
            out << "port " << port << ": " << camera.string() << " ("
                << RomVersionText(profile.romVersion) << ", " << BackendName(backend) << ", "
                << MemoryKindName(profile.memory) << ")\n";
            continue;
        }
        // The memory kind is what a compact camera's probe reports; the others always have flash.
        const bool flash = !IsCompactBackend(backend) || profile.memory == MemoryKind::SerialFlash;
        out << "plugged: " << camera.string() << "\n"
            << "rom version: " << RomVersionText(profile.romVersion) << "\n"
            << "backend: " << BackendName(backend) << "\n"
            << "memory: " << MemoryKindName(profile.memory) << "\n";
        if (flash)
            out << "flash chip: " << profile.flashChip << "\n";
    }
    return sim_exit::Done;
}

// Each line holds tab-separated columns: the chip name, its id commands each followed by the
// answer bytes, then its nonzero erase commands.
int listChips(std::ostream& out) {
    for (const auto& chip : FlashChips()) {
        out << chip.name << "\t";
        // A first id with command 0 means the chip gives no id answer. The walk below skips such
        // entries, and any later id still gets the "; " separator, as in "no id answer; AB -> 01
        // 02".
        if (chip.ids.front().command == 0)
            out << "no id answer";
        for (const auto& id : chip.ids) {
            if (id.command == 0)
                continue;
            // The separator is left out only for the very first entry, found by address rather
            // than by value.
            out << (&id == &chip.ids.front() ? "" : "; ") << hex(id.command, 2) << " ->";
            for (auto byte : id.answer())
                out << " " << hex(byte, 2);
        }
        out << "\terase";
        for (auto command : chip.chipEraseCommands) {
            if (command != 0)
                out << " " << hex(command, 2);
        }
        out << "\n";
    }
    return sim_exit::Done;
}

void hexDump(std::span<const std::uint8_t> bytes, std::ostream& out) {
    constexpr std::size_t perLine = 16;
    // Each line starts with its offset as eight hex digits. 20 bytes give a full line at 00000000
    // and a four-byte line at 00000010; an empty image prints nothing.
    for (std::size_t line = 0; line < bytes.size(); line += perLine) {
        out << hex(static_cast<unsigned>(line), 8) << " ";
        for (std::size_t i = line; i < std::min(bytes.size(), line + perLine); ++i)
            out << " " << hex(bytes[i], 2);
        out << "\n";
    }
}

struct Storage {
    std::string_view name;
    // A member pointer, so one table serves dump and write for all three images.
    std::vector<std::uint8_t> CameraImages::*image;
};

constexpr std::array<Storage, 3> kStorages{{
    {"flash", &CameraImages::flash},
    {"eeprom", &CameraImages::eeprom},
    {"rom", &CameraImages::rom},
}};

const Storage& storageNamed(const std::string& name) {
    // Finds an entry because the IsMember check in addStorageArguments limits the name to these
    // three.
    return *std::find_if(kStorages.begin(), kStorages.end(),
                         [&](const Storage& s) { return s.name == name; });
}

// The arguments of dump and write.
struct StorageArguments {
    std::string folder;
    std::string storage;
    std::string output;
    std::string address;
    std::vector<std::string> bytes;
};

int dump(const StorageArguments& arguments, const SimContext& context, std::ostream& out) {
    const Storage& storage = storageNamed(arguments.storage);
    auto contents = loadNamed(context, arguments.folder);
    const auto& bytes = contents.images.*(storage.image);
    // --out copies the raw image to a file; without it the image is printed in hex.
    if (!arguments.output.empty())
        WriteFileAtomically(Resolve(context, arguments.output), bytes);
    else
        hexDump(bytes, out);
    return sim_exit::Done;
}

std::uint32_t parseHex(const std::string& text, std::uint32_t limit) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // No 0x prefix is taken: "0x10" stops at the x and is refused. With limit 0xFF, "1FF" is
    // refused as well.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > limit)
        throw BadArguments("write: \"" + text + "\" is not a hexadecimal number up to " +
                           hex(limit, 2));
    return value;
}

// Puts bytes into a camera's storage as a programmer on the bench would, whatever was there.
int write(const StorageArguments& arguments, const SimContext& context, std::ostream& out) {
    const Storage& storage = storageNamed(arguments.storage);
    auto contents = loadNamed(context, arguments.folder);
    auto& bytes = contents.images.*(storage.image);
    // The address is parsed against the full 32-bit range and checked against the image size
    // below.
    const std::uint32_t address = parseHex(arguments.address, 0xFFFFFFFF);
    const std::size_t count = arguments.bytes.size();
    // Ordered so nothing can overflow. For a 65536-byte image, address FFFE with three bytes fails
    // because 3 > 65536 - 65534.
    if (address > bytes.size() || count > bytes.size() - address)
        throw BadArguments("write: the bytes do not fit the " + arguments.storage);
    std::vector<std::uint8_t> values;
    // Every byte is parsed before any is copied, so a bad byte leaves the image and the folder
    // unchanged.
    for (const auto& text : arguments.bytes)
        values.push_back(static_cast<std::uint8_t>(parseHex(text, 0xFF)));
    std::copy(values.begin(), values.end(), bytes.begin() + address);
    // The whole folder is rewritten from the edited contents.
    WriteCameraFolder(Resolve(context, arguments.folder), contents);
    out << "wrote " << count << " bytes\n";
    return sim_exit::Done;
}

void addStorageArguments(CLI::App& command, StorageArguments& arguments) {
    command.add_option("DIR", arguments.folder, "the camera's folder")->required();
    command.add_option("STORAGE", arguments.storage, "flash, eeprom or rom")
        ->required()
        ->check(CLI::IsMember({"flash", "eeprom", "rom"}));
}

} // namespace

std::filesystem::path Resolve(const SimContext& context, const std::string& path) {
    std::filesystem::path given(path);
    // Absolute paths pass through unchanged; others are joined to the context's working directory.
    return given.is_absolute() ? given : context.workingDirectory / given;
}

int RunSimCommand(const std::vector<std::string>& args, const SimContext& context,
                  std::ostream& out, std::ostream& err) {
    CLI::App app("Creates, plugs and inspects the virtual cameras the Tindrel tools open. The "
                 "plugged cameras are recorded in $TINDREL_SIM_BUS, one per port; a program "
                 "opens the port $TINDREL_SIM_PORT names (none: the unnumbered port).",
                 "tindrel-sim");
    app.require_subcommand(1);
    AddVersionFlag(app);
    // The argument stores are declared before parsing because the options write into them. port is
    // shared by plug and unplug, which are never parsed together.
    CreateArguments createArguments;
    auto* create = app.add_subcommand("create", "make a new virtual camera folder");
    AddCreateOptions(*create, createArguments);
    std::string plugFolder;
    int port = 0;
    const auto addPort = [&port](CLI::App& command) {
        command
            .add_option("--port", port,
                        "a numbered port of the bus, for a station of cameras (0: the bus's "
                        "unnumbered port)")
            ->check(CLI::Range(0, kMaxBusPort));
    };
    auto* plugCommand = app.add_subcommand("plug", "plug a camera into the bus");
    plugCommand->add_option("DIR", plugFolder, "the camera's folder")->required();
    addPort(*plugCommand);
    auto* unplugCommand = app.add_subcommand("unplug", "pull the plugged camera's cable");
    addPort(*unplugCommand);
    auto* statusCommand =
        app.add_subcommand("status", "identify the plugged camera and list the numbered ports");
    auto* listCommand =
        app.add_subcommand("list-chips", "the serial flash models and their answers");
    StorageArguments dumpArguments;
    auto* dumpCommand = app.add_subcommand("dump", "print a storage in hex, or copy it to a file");
    addStorageArguments(*dumpCommand, dumpArguments);
    dumpCommand->add_option("--out", dumpArguments.output, "write the bytes to this file");
    StorageArguments writeArguments;
    auto* writeCommand =
        app.add_subcommand("write", "put bytes into a storage, as a bench programmer would");
    addStorageArguments(*writeCommand, writeArguments);
    writeCommand->add_option("ADDR", writeArguments.address, "address, hex")->required();
    writeCommand->add_option("HEX", writeArguments.bytes, "the bytes, hex")->required();

    // A returned code ends the run before any handler runs.
    if (const auto exit = ParseToolArguments(app, args, out, err))
        return *exit;
    try {
        if (create->parsed())
            return RunCreate(createArguments, context, out);
        if (plugCommand->parsed())
            return plug(plugFolder, port, context, out);
        if (unplugCommand->parsed())
            return unplug(port, context, out);
        if (statusCommand->parsed())
            return status(context, out);
        if (listCommand->parsed())
            return listChips(out);
        if (dumpCommand->parsed())
            return dump(dumpArguments, context, out);
        // require_subcommand(1) leaves write as the only subcommand not yet tested here.
        return write(writeArguments, context, out);
    } catch (const BadArguments& error) {
        err << "tindrel-sim: " << error.what() << "\n";
        return sim_exit::BadArguments;
    } catch (const std::exception& error) {
        err << "tindrel-sim: " << error.what() << "\n";
        return sim_exit::Failed;
    }
}

} // namespace tindrel
