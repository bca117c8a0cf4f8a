#include "sim/SimCommand.h"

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

std::string hex(unsigned value, int digits) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%0*X", digits, value);
    return text.data();
}

void expectCount(const std::vector<std::string>& args, std::size_t count, const char* usage) {
    if (args.size() != count)
        throw BadArguments(std::string("usage: ") + usage);
}

CameraFolderContents loadNamed(const SimContext& context, const std::string& folder) {
    try {
        return LoadCameraFolder(Resolve(context, folder));
    } catch (const SimError& error) {
        throw BadArguments(folder + " is not a virtual camera: " + error.what());
    }
}

int plug(const std::vector<std::string>& args, const SimContext& context, std::ostream& out) {
    expectCount(args, 2, "plug DIR");
    loadNamed(context, args[1]);
    PlugCamera(context.bus, Resolve(context, args[1]));
    out << "plugged " << PluggedCamera(context.bus)->string() << "\n";
    return sim_exit::Done;
}

int unplug(const std::vector<std::string>& args, const SimContext& context, std::ostream& out) {
    expectCount(args, 1, "unplug");
    UnplugCamera(context.bus);
    out << "unplugged\n";
    return sim_exit::Done;
}

int status(const std::vector<std::string>& args, const SimContext& context, std::ostream& out) {
    expectCount(args, 1, "status");
    auto plugged = PluggedCamera(context.bus);
    if (!plugged) {
        out << "nothing plugged\n";
        return sim_exit::Done;
    }
    auto profile = LoadCameraFolder(*plugged).profile;
    out << "plugged: " << plugged->string() << "\n"
        << "rom version: " << RomVersionText(profile.romVersion) << "\n"
        << "backend: " << BackendName(ClassifyBackend(RomVersion{profile.romVersion})) << "\n"
        << "memory: " << MemoryKindName(profile.memory) << "\n"
        << "flash chip: " << profile.flashChip << "\n";
    return sim_exit::Done;
}

int listChips(const std::vector<std::string>& args, const SimContext&, std::ostream& out) {
    expectCount(args, 1, "list-chips");
    for (const auto& chip : FlashChips()) {
        out << chip.name << "\t";
        if (chip.ids.front().command == 0)
            out << "no id answer";
        for (const auto& id : chip.ids) {
            if (id.command == 0)
                continue;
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
    for (std::size_t line = 0; line < bytes.size(); line += perLine) {
        out << hex(static_cast<unsigned>(line), 8) << " ";
        for (std::size_t i = line; i < std::min(bytes.size(), line + perLine); ++i)
            out << " " << hex(bytes[i], 2);
        out << "\n";
    }
}

struct Storage {
    std::string_view name;
    std::vector<std::uint8_t> CameraImages::*image;
};

constexpr std::array<Storage, 3> kStorages{{
    {"flash", &CameraImages::flash},
    {"eeprom", &CameraImages::eeprom},
    {"rom", &CameraImages::rom},
}};

const Storage& storageNamed(const std::string& name, const char* usage) {
    auto storage = std::find_if(kStorages.begin(), kStorages.end(),
                                [&](const Storage& s) { return s.name == name; });
    if (storage == kStorages.end())
        throw BadArguments(std::string("usage: ") + usage);
    return *storage;
}

int dump(const std::vector<std::string>& args, const SimContext& context, std::ostream& out) {
    constexpr const char* usage = "dump DIR flash|eeprom|rom [--out FILE]";
    if (args.size() != 3 && !(args.size() == 5 && args[3] == "--out"))
        throw BadArguments(std::string("usage: ") + usage);
    const Storage& storage = storageNamed(args[2], usage);
    auto contents = loadNamed(context, args[1]);
    const auto& bytes = contents.images.*(storage.image);
    if (args.size() == 5)
        WriteFileAtomically(Resolve(context, args[4]), bytes);
    else
        hexDump(bytes, out);
    return sim_exit::Done;
}

std::uint32_t parseHex(const std::string& text, std::uint32_t limit, const char* usage) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > limit)
        throw BadArguments(std::string("usage: ") + usage);
    return value;
}

// Puts bytes into a camera's storage as a programmer on the bench would, whatever was there.
int write(const std::vector<std::string>& args, const SimContext& context, std::ostream& out) {
    constexpr const char* usage = "write DIR flash|eeprom|rom ADDR HEX...";
    if (args.size() < 5)
        throw BadArguments(std::string("usage: ") + usage);
    const Storage& storage = storageNamed(args[2], usage);
    auto contents = loadNamed(context, args[1]);
    auto& bytes = contents.images.*(storage.image);
    const std::uint32_t address = parseHex(args[3], 0xFFFFFFFF, usage);
    const std::size_t count = args.size() - 4;
    if (address > bytes.size() || count > bytes.size() - address)
        throw BadArguments("write: the bytes do not fit the " + args[2]);
    for (std::size_t i = 0; i < count; ++i)
        bytes[address + i] = static_cast<std::uint8_t>(parseHex(args[4 + i], 0xFF, usage));
    WriteCameraFolder(Resolve(context, args[1]), contents);
    out << "wrote " << count << " bytes\n";
    return sim_exit::Done;
}

using Command = int (*)(const std::vector<std::string>&, const SimContext&, std::ostream&);

struct NamedCommand {
    std::string_view name;
    Command run;
};

constexpr std::array<NamedCommand, 7> kCommands{{
    {"create", RunCreate},
    {"plug", plug},
    {"unplug", unplug},
    {"status", status},
    {"list-chips", listChips},
    {"dump", dump},
    {"write", write},
}};

} // namespace

std::filesystem::path Resolve(const SimContext& context, const std::string& path) {
    std::filesystem::path given(path);
    return given.is_absolute() ? given : context.workingDirectory / given;
}

int RunSimCommand(const std::vector<std::string>& args, const SimContext& context,
                  std::ostream& out, std::ostream& err) {
    try {
        auto command = std::find_if(kCommands.begin(), kCommands.end(), [&](const NamedCommand& c) {
            return !args.empty() && c.name == args.front();
        });
        if (command == kCommands.end())
            throw BadArguments(
                "usage: tindrel-sim create|plug|unplug|status|list-chips|dump|write ...");
        return command->run(args, context, out);
    } catch (const BadArguments& error) {
        err << "tindrel-sim: " << error.what() << "\n";
        return sim_exit::BadArguments;
    } catch (const std::exception& error) {
        err << "tindrel-sim: " << error.what() << "\n";
        return sim_exit::Failed;
    }
}

} // namespace tindrel
