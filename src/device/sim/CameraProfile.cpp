/*
 * Parses and formats the text profile of a virtual camera: one "key = value" per line, with '#'
 * starting a comment line. One table, kProfileKeys, pairs each key with an apply function, which
 * checks and stores a value, and a format function, which yields zero or more values. ParseProfile
 * and FormatProfile both work from that one table. Small name tables map words such as flash or
 * realistic to enum values and back, and fault entries take the form name or name@argument. A
 * rejected value throws SimError naming the key, the text and what would have been accepted.
 */
#include "device/sim/CameraProfile.h"

#include "device/sim/SimError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace tindrel {
namespace {

// Strips spaces, tabs and carriage returns at both ends, so CRLF files parse; a line made only of
// these becomes empty and is skipped by ParseProfile.
std::string_view trim(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Always throws; for example, key timing with value fast gives: timing: "fast" is not instant or
// realistic.
[[noreturn]] void fail(std::string_view key, std::string_view value, std::string_view accepted) {
    throw SimError(std::string(key) + ": \"" + std::string(value) + "\" is not " +
                   std::string(accepted));
}

// The whole text must be the number; hexadecimal may carry a 0x prefix.
template <typename T> std::optional<T> parseNumber(std::string_view text, int base) {
    // from_chars does not accept the prefix itself, so it is removed first; "0x" alone leaves
    // empty text and fails. parseNumber<uint8_t>("0x20", 16) gives 0x20, "1FF" fails as out of
    // range, and "12 " fails because parsing stops before the end.
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X")))
        text.remove_prefix(2);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

constexpr std::string_view kRomVersionAccepted =
    "five characters and three hexadecimal bytes, such as 694R0,01,20,05";

// "694R0,01,20,05" fills bytes 0..4 with the tag characters, which must be printable and not
// spaces, then bytes 5, 6 and 7 with 0x01, 0x20 and 0x05.
std::optional<RomVersionBytes> readRomVersion(std::string_view text) {
    constexpr std::size_t tagLength = 5;
    RomVersionBytes version{};
    auto comma = text.find(',');
    auto tag = text.substr(0, comma);
    if (comma == std::string_view::npos || tag.size() != tagLength ||
        !std::all_of(tag.begin(), tag.end(), [](char c) { return c > ' ' && c < 0x7F; }))
        return std::nullopt;
    std::copy(tag.begin(), tag.end(), version.begin());
    auto rest = text.substr(comma + 1);
    for (std::size_t index = tagLength; index < kRomVersionSize; ++index) {
        auto next = rest.find(',');
        bool last = index + 1 == kRomVersionSize;
        auto byte = parseNumber<std::uint8_t>(rest.substr(0, next), 16);
        // Every byte but the last must be followed by a comma and the last must not, so both
        // "694R0,01,20" and "694R0,01,20,05,06" fail.
        if (last != (next == std::string_view::npos) || !byte)
            return std::nullopt;
        version[index] = *byte;
        rest = last ? std::string_view{} : rest.substr(next + 1);
    }
    return version;
}

// Two uppercase hex digits, so 5 becomes "05".
std::string hexByte(unsigned value) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%02X", value);
    return text.data();
}

// At least four uppercase hex digits, so a fault address of 0x1F is written as "001F".
std::string hexAddress(std::uint32_t value) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04X", static_cast<unsigned>(value));
    return text.data();
}

template <typename T> struct NamedValue {
    std::string_view name;
    T value;
};

// The parser maps a word to its value through named, and the formatter maps the value back through
// nameOf, so each word and each value appears once per table.
constexpr std::array<NamedValue<MemoryKind>, 3> kMemoryNames{{
    {"flash", MemoryKind::SerialFlash},
    {"eeprom", MemoryKind::Eeprom},
    {"none", MemoryKind::None},
}};
constexpr std::array<NamedValue<SimTiming>, 2> kTimingNames{{
    {"instant", SimTiming::Instant},
    {"realistic", SimTiming::Realistic},
}};
constexpr std::array<NamedValue<bool>, 2> kYesNo{{{"yes", true}, {"no", false}}};
// The only EEPROM sizes a profile may name; the chosen size is also the longest eeprom.bin that
// ReadImageFile accepts.
constexpr std::array<std::size_t, 5> kEepromSizes{64, 128, 256, 512, 1024};
// Fault addresses are capped here, matching the 16-bit address range of the device requests.
constexpr std::uint32_t kHighestAddress = 0xFFFF;

template <typename T, std::size_t N>
T named(const std::array<NamedValue<T>, N>& names, std::string_view key, std::string_view value,
        std::string_view accepted) {
    // Linear search by word; a word that is not found throws through fail, so the function never
    // falls off its end.
    for (const auto& entry : names) {
        if (entry.name == value)
            return entry.value;
    }
    fail(key, value, accepted);
}

template <typename T, std::size_t N>
std::string nameOf(const std::array<NamedValue<T>, N>& names, T value) {
    // The memory format checks membership first, because a numeric probe answer has no name in
    // kMemoryNames.
    auto entry = std::find_if(names.begin(), names.end(),
                              [&](const NamedValue<T>& e) { return e.value == value; });
    return std::string(entry->name);
}

// What follows the '@' of a fault: nothing, a hexadecimal address or a call number from 1.
enum class FaultArgument { None, Address, CallNumber };

struct FaultName {
    std::string_view name;
    FaultKind kind;
    FaultArgument argument;
};

// Each name fixes what follows '@': nothing for the five plain faults, a hexadecimal address for
// read, write, stuck and flip, and a call number for the other three.
constexpr std::array<FaultName, 12> kFaultNames{{
    {"rom-version", FaultKind::RomVersion, FaultArgument::None},
    {"probe", FaultKind::Probe, FaultArgument::None},
    {"erase", FaultKind::Erase, FaultArgument::None},
    {"bypass", FaultKind::Bypass, FaultArgument::None},
    {"close", FaultKind::Close, FaultArgument::None},
    {"read", FaultKind::ReadAt, FaultArgument::Address},
    {"write", FaultKind::WriteAt, FaultArgument::Address},
    {"stuck", FaultKind::StuckAt, FaultArgument::Address},
    {"flip", FaultKind::FlipAt, FaultArgument::Address},
    {"fail-nth", FaultKind::FailNth, FaultArgument::CallNumber},
    {"disconnect", FaultKind::DisconnectAt, FaultArgument::CallNumber},
    {"throw-nth", FaultKind::ThrowNth, FaultArgument::CallNumber},
}};
constexpr std::string_view kFaultsAccepted =
    "rom-version, probe, erase, bypass, close, read@ADDR, write@ADDR, stuck@ADDR, flip@ADDR "
    "(ADDR hexadecimal, at most FFFF), fail-nth@N, disconnect@N or throw-nth@N (N a call number "
    "from 1)";

// Addresses are hexadecimal and at most FFFF, so "1A0" gives 0x1A0 and "10000" fails; call numbers
// are decimal from 1, so "0" fails.
std::optional<std::uint32_t> parseFaultArgument(FaultArgument argument, std::string_view text) {
    if (argument == FaultArgument::Address) {
        auto address = parseNumber<std::uint32_t>(text, 16);
        return address && *address <= kHighestAddress ? address : std::nullopt;
    }
    auto number = parseNumber<std::uint32_t>(text, 10);
    return number && *number >= 1 ? number : std::nullopt;
}

Fault parseFault(std::string_view key, std::string_view value) {
    auto at = value.find('@');
    auto name = value.substr(0, at);
    auto entry = std::find_if(kFaultNames.begin(), kFaultNames.end(),
                              [&](const FaultName& f) { return f.name == name; });
    // A name that takes an argument must carry '@' and a plain name must not, so both "erase@5"
    // and "read" are rejected, as is any unknown name.
    if (entry == kFaultNames.end() ||
        (entry->argument == FaultArgument::None) != (at == std::string_view::npos))
        fail(key, value, kFaultsAccepted);
    if (entry->argument == FaultArgument::None)
        return {entry->kind, 0};
    auto argument = parseFaultArgument(entry->argument, value.substr(at + 1));
    if (!argument)
        fail(key, value, kFaultsAccepted);
    return {entry->kind, *argument};
}

// Looks the fault up by kind; addresses are written back as four uppercase digits, so "write@1a0"
// is formatted as "write@01A0".
std::string faultText(const Fault& fault) {
    auto entry = std::find_if(kFaultNames.begin(), kFaultNames.end(),
                              [&](const FaultName& f) { return f.kind == fault.kind; });
    std::string text(entry->name);
    switch (entry->argument) {
    case FaultArgument::Address:
        return text + "@" + hexAddress(fault.at);
    case FaultArgument::CallNumber:
        return text + "@" + std::to_string(fault.at);
    default:
        return text;
    }
}

// Decimal only; signed targets accept a minus sign, so "-2" gives -2 for an int, while a value too
// large for T fails.
template <typename T> T parseInteger(std::string_view key, std::string_view value) {
    auto number = parseNumber<T>(value, 10);
    if (!number)
        fail(key, value, "a decimal number in range");
    return *number;
}

using Values = std::vector<std::string>;

// apply validates and stores a value, receiving the name used in error messages; format returns
// the values to write, one line each, and an empty result writes no line.
struct ProfileKey {
    std::string_view key;
    void (*apply)(CameraProfile&, std::string_view key, std::string_view value);
    Values (*format)(const CameraProfile&);
};

// FormatProfile writes the keys in the order of this table.
const std::array<ProfileKey, 11> kProfileKeys{{
    {"rom-version",
     [](CameraProfile& p, std::string_view k, std::string_view v) {
         auto version = readRomVersion(v);
         if (!version)
             fail(k, v, kRomVersionAccepted);
         p.romVersion = *version;
     },
     [](const CameraProfile& p) { return Values{RomVersionText(p.romVersion)}; }},
    {"memory",
     [](CameraProfile& p, std::string_view k, std::string_view v) {
         // A number is the probe answer of a storage this program does not know.
         if (auto code = parseNumber<std::uint8_t>(v, 10)) {
             // The cast keeps any byte, including one that matches no named MemoryKind; the
             // formatter writes such a value back as its number.
             p.memory = static_cast<MemoryKind>(*code);
             return;
         }
         p.memory = named(kMemoryNames, k, v, "flash, eeprom, none or a probe answer 0..255");
     },
     [](const CameraProfile& p) {
         auto known = std::any_of(kMemoryNames.begin(), kMemoryNames.end(),
                                  [&](const auto& entry) { return entry.value == p.memory; });
         return Values{known ? nameOf(kMemoryNames, p.memory)
                             : std::to_string(static_cast<unsigned>(p.memory))};
     }},
    {"eeprom-size",
     [](CameraProfile& p, std::string_view k, std::string_view v) {
         auto size = parseNumber<std::size_t>(v, 10);
         // Values outside the five listed sizes fail, for example 100 or 2048.
         if (!size ||
             std::find(kEepromSizes.begin(), kEepromSizes.end(), *size) == kEepromSizes.end())
             fail(k, v, "64, 128, 256, 512 or 1024");
         p.eepromSize = *size;
     },
     [](const CameraProfile& p) { return Values{std::to_string(p.eepromSize)}; }},
    {"flash-chip",
     [](CameraProfile& p, std::string_view k, std::string_view v) {
         // The name must be one that FindFlashChip recognises; it is stored as given.
         if (!FindFlashChip(v))
             fail(k, v, "a flash chip of list-chips");
         p.flashChip = std::string(v);
     },
     [](const CameraProfile& p) { return Values{p.flashChip}; }},
    {"flash-status",
     [](CameraProfile& p, std::string_view k, std::string_view v) {
         auto status = parseNumber<std::uint8_t>(v, 16);
         if (!status)
             fail(k, v, "a hexadecimal byte");
         p.flashStatus = *status;
     },
     [](const CameraProfile& p) {
         // flashStatus is optional, so a profile that never set it gets no flash-status line.
         return p.flashStatus ? Values{hexByte(*p.flashStatus)} : Values{};
     }},
    {"bypass-length",
     [](CameraProfile& p, std::string_view k, std::string_view v) {
         // Any decimal value from 0 to 4294967295.
         p.bypassLength = parseInteger<std::uint32_t>(k, v);
     },
     [](const CameraProfile& p) { return Values{std::to_string(p.bypassLength)}; }},
    {"new-sensor-table",
     [](CameraProfile& p, std::string_view k, std::string_view v) {
         p.newSensorTable = named(kYesNo, k, v, "yes or no");
     },
     [](const CameraProfile& p) { return Values{nameOf(kYesNo, p.newSensorTable)}; }},
    {"open-result",
     [](CameraProfile& p, std::string_view k, std::string_view v) {
         // Any decimal int is accepted, negative values included.
         p.openResult = parseInteger<int>(k, v);
     },
     [](const CameraProfile& p) { return Values{std::to_string(p.openResult)}; }},
    {"reset-result",
     [](CameraProfile& p, std::string_view k, std::string_view v) {
         p.resetResult = parseInteger<int>(k, v);
     },
     [](const CameraProfile& p) { return Values{std::to_string(p.resetResult)}; }},
    {"timing",
     [](CameraProfile& p, std::string_view k, std::string_view v) {
         p.timing = named(kTimingNames, k, v, "instant or realistic");
     },
     [](const CameraProfile& p) { return Values{nameOf(kTimingNames, p.timing)}; }},
    {"fail",
     [](CameraProfile& p, std::string_view k, std::string_view v) {
         // The only key that accumulates: each fail line appends a fault, and the formatter writes
         // one fail line per fault, in the same order.
         p.faults.push_back(parseFault(k, v));
     },
     [](const CameraProfile& p) {
         Values values;
         for (const auto& fault : p.faults)
             values.push_back(faultText(fault));
         return values;
     }},
}};

} // namespace

// True if any fault of this kind is listed, whatever its argument.
bool CameraProfile::hasFault(FaultKind kind) const {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const Fault& f) { return f.kind == kind; });
}

bool CameraProfile::hasFaultIn(FaultKind kind, std::uint32_t address, std::size_t length) const {
    return std::any_of(faults.begin(), faults.end(), [&](const Fault& f) {
        // Subtracting only after checking f.at >= address avoids computing address + length. A
        // fault at 0x1F with address 0x10 and length 0x10 gives 0xF < 0x10, a hit; with length
        // 0x0F it misses; a length of 0 never matches.
        return f.kind == kind && f.at >= address && f.at - address < length;
    });
}

// Unknown keys throw; a non-empty label replaces the key in error messages.
void ApplyProfileSetting(CameraProfile& profile, std::string_view key, std::string_view value,
                         std::string_view label) {
    auto entry = std::find_if(kProfileKeys.begin(), kProfileKeys.end(),
                              [&](const ProfileKey& k) { return k.key == key; });
    if (entry == kProfileKeys.end())
        throw SimError("unknown setting \"" + std::string(key) + "\"");
    entry->apply(profile, label.empty() ? key : label, value);
}

// Starts from a default CameraProfile, so omitted keys keep their defaults; a repeated key
// overwrites its earlier value, except fail, which appends. rom-version is the one key that must
// appear.
CameraProfile ParseProfile(std::string_view text) {
    CameraProfile profile;
    bool romVersionGiven = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Blank and comment lines are counted as well, so the reported number matches the line in the
    // file.
    for (int number = 1; std::getline(lines, line); ++number) {
        auto content = trim(line);
        if (content.empty() || content.front() == '#')
            continue;
        // Only the first '=' splits the line, so a value may contain further '=' signs.
        auto equals = content.find('=');
        if (equals == std::string_view::npos)
            throw SimError("profile line " + std::to_string(number) + ": no \"key = value\"");
        auto key = trim(content.substr(0, equals));
        try {
            ApplyProfileSetting(profile, key, trim(content.substr(equals + 1)));
        } catch (const SimError& error) {
            throw SimError("profile line " + std::to_string(number) + ": " + error.what());
        }
        // Set only after the setting was applied without throwing.
        romVersionGiven = romVersionGiven || key == "rom-version";
    }
    if (!romVersionGiven)
        throw SimError("profile has no rom-version");
    return profile;
}

// A key whose format yields no values writes no line; a key with several values writes one line
// each.
std::string FormatProfile(const CameraProfile& profile) {
    std::string text = "# Tindrel virtual camera\n";
    for (const auto& key : kProfileKeys) {
        for (const auto& value : key.format(profile))
            text += std::string(key.key) + " = " + value + "\n";
    }
    return text;
}

// Checks a single rom-version text outside a profile; its errors name the key rom-version.
RomVersionBytes ParseRomVersionText(std::string_view text) {
    auto version = readRomVersion(text);
    if (!version)
        fail("rom-version", text, kRomVersionAccepted);
    return *version;
}

// Writes bytes 0..4 as characters and bytes 5..7 as comma-separated two-digit uppercase hex, for
// example "694R0,01,20,05", the form readRomVersion accepts.
std::string RomVersionText(const RomVersionBytes& version) {
    std::string text(version.begin(), version.begin() + 5);
    for (std::size_t index = 5; index < kRomVersionSize; ++index)
        text += "," + hexByte(version[index]);
    return text;
}

} // namespace tindrel
