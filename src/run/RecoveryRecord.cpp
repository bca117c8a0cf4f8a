/*
 * Converts a RecoveryRecord to "key=value" lines and back. RecoveryRecordText writes fixed keys in
 * a fixed order with escaped values. ParseRecoveryRecord reads lines in any order: it unescapes
 * each value, converts it with that key's parser, and requires six keys at the end, with a later
 * line of a key replacing an earlier one. Enumerations are read by matching their name functions
 * against the kStates, kBackends and kStorages tables. A bad port or kept line rejects the whole
 * record at once, while a bad value of another key leaves it unset.
 */
#include "run/RecoveryRecord.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace tindrel {
namespace {

// Only the values listed here parse back, so a record naming a value missing from its table does
// not parse.
constexpr std::array<RecoveryState, 3> kStates{RecoveryState::Saved, RecoveryState::Failed,
                                               RecoveryState::Done};
constexpr std::array<BackendClass, 6> kBackends{BackendClass::CompactAe, BackendClass::CompactVideo,
                                                BackendClass::Fixed694,  BackendClass::Fixed583,
                                                BackendClass::Fixed471,  BackendClass::Fixed2048};
constexpr std::array<MemoryKind, 3> kStorages{MemoryKind::None, MemoryKind::SerialFlash,
                                              MemoryKind::Eeprom};

// The same constants write and read each key, so text and parser cannot disagree on a spelling.
constexpr std::string_view kState = "state";
constexpr std::string_view kRomVersion = "rom_version";
constexpr std::string_view kBackend = "backend";
constexpr std::string_view kStorage = "storage";
constexpr std::string_view kSerialNumber = "serial_number";
constexpr std::string_view kRunStart = "run_start";
constexpr std::string_view kPort = "port";
constexpr std::string_view kKept = "kept";

// The value whose name reads text; nothing when none does.
template <typename T, std::size_t N, typename Name>
std::optional<T> named(const std::array<T, N>& values, Name name, std::string_view text) {
    // A linear search comparing names exactly, with letter case significant.
    const auto found =
        std::find_if(values.begin(), values.end(), [&](T value) { return name(value) == text; });
    return found == values.end() ? std::nullopt : std::optional<T>(*found);
}

// Without escaping, a newline in a serial number would split its line, and the parser would reject
// the next part for having no '='. '=' needs no escape because the parser splits at the first one.
std::string escaped(std::string_view value) {
    std::string text;
    for (const char c : value) {
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else
            text += c;
    }
    return text;
}

// A lone trailing backslash or an unknown escape such as "\t" rejects the value.
std::optional<std::string> unescaped(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            value += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        if (text[i] == '\\')
            value += '\\';
        else if (text[i] == 'n')
            value += '\n';
        else if (text[i] == 'r')
            value += '\r';
        else
            return std::nullopt;
    }
    return value;
}

std::string hex(unsigned value, int digits) {
    char text[16];
    // Upper-case and zero-padded: hex(5, 2) gives "05" and hex(0x1a2b, 4) gives "1A2B".
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Exactly the digits of a hexadecimal number below 2^(4 * digits).
std::optional<unsigned> parseHex(std::string_view text, std::size_t digits) {
    unsigned value = 0;
    const auto end = text.data() + text.size();
    // from_chars accepts either letter case, takes no "0x" prefix and stops at the 'x' of one, so
    // at != end rejects it. The size check counts leading zeros too.
    const auto [at, error] = std::from_chars(text.data(), end, value, 16);
    if (text.size() != digits || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

std::optional<RomVersion> parseVersion(std::string_view text) {
    // Two hex digits per byte, with no separators.
    if (text.size() != 2 * kRomVersionSize)
        return std::nullopt;
    RomVersion version;
    for (std::size_t i = 0; i < kRomVersionSize; ++i) {
        const auto byte = parseHex(text.substr(2 * i, 2), 2);
        if (!byte)
            return std::nullopt;
        version.bytes[i] = static_cast<std::uint8_t>(*byte);
    }
    return version;
}

// A station's port: a decimal number from 1.
std::optional<int> parsePort(std::string_view text) {
    int port = 0;
    const auto end = text.data() + text.size();
    // from_chars refuses a leading '+' or space. A negative number parses but fails the port < 1
    // check.
    const auto [at, error] = std::from_chars(text.data(), end, port);
    if (text.empty() || error != std::errc() || at != end || port < 1)
        return std::nullopt;
    return port;
}

// "CRC NAME".
std::optional<KeptAreaFingerprint> parseKept(std::string_view text) {
    // min keeps substr in range for short text. "1A2B NAME" gives crc 0x1A2B and name "NAME". The
    // name may hold spaces, or be empty for "1A2B ".
    const auto crc = parseHex(text.substr(0, std::min<std::size_t>(text.size(), 4)), 4);
    if (!crc || text.size() < 5 || text[4] != ' ')
        return std::nullopt;
    return KeptAreaFingerprint{std::string(text.substr(5)), static_cast<std::uint16_t>(*crc)};
}

} // namespace

std::string_view RecoveryStateName(RecoveryState state) {
    switch (state) {
    case RecoveryState::Saved:
        return "saved";
    case RecoveryState::Failed:
        return "failed";
    case RecoveryState::Done:
        return "done";
    }
    // Reached only by a value outside the enum. "?" matches no entry of kStates, so such a record
    // does not parse back.
    return "?";
}

std::string RecoveryRecordText(const RecoveryRecord& record) {
    std::string version;
    for (const auto byte : record.camera.version.bytes)
        version += hex(byte, 2);
    const auto line = [](std::string_view key, std::string_view value) {
        return std::string(key) + "=" + escaped(value) + "\n";
    };
    // Written in the order that the header describes, though the parser accepts any order.
    std::string text = line(kState, RecoveryStateName(record.state)) + line(kRomVersion, version) +
                       line(kBackend, BackendName(record.camera.backend)) +
                       line(kStorage, MemoryKindName(record.camera.storage)) +
                       line(kSerialNumber, record.camera.serialNumber) +
                       line(kRunStart, FileStamp(record.runStart));
    // Absent for a camera outside a station, which reads back as no port.
    if (record.camera.port)
        text += line(kPort, std::to_string(*record.camera.port));
    for (const auto& area : record.camera.keptAreas)
        text += line(kKept, hex(area.crc16, 4) + " " + area.name);
    return text;
}

std::optional<RecoveryRecord> ParseRecoveryRecord(std::string_view text) {
    std::optional<RecoveryState> state;
    std::optional<RomVersion> version;
    std::optional<BackendClass> backend;
    std::optional<MemoryKind> storage;
    std::optional<std::string> serialNumber;
    std::optional<WallTime> runStart;
    std::vector<KeptAreaFingerprint> kept;
    std::optional<int> port;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without '\n' is taken whole, and a trailing '\n' simply ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const auto equals = line.find('=');
        // An empty line has no '=', so a blank line anywhere rejects the record.
        if (equals == std::string_view::npos)
            return std::nullopt;
        // Split at the first '=', so a key cannot hold one but a value can.
        const std::string_view key = line.substr(0, equals);
        const auto value = unescaped(line.substr(equals + 1));
        if (!value)
            return std::nullopt;
        if (key == kState)
            state = named(kStates, RecoveryStateName, *value);
        else if (key == kRomVersion)
            version = parseVersion(*value);
        else if (key == kBackend)
            backend = named(kBackends, BackendName, *value);
        else if (key == kStorage)
            storage = named(kStorages, MemoryKindName, *value);
        else if (key == kSerialNumber)
            serialNumber = *value;
        else if (key == kRunStart)
            runStart = ParseFileStamp(*value);
        else if (key == kPort) {
            port = parsePort(*value);
            if (!port)
                return std::nullopt;
        } else if (key == kKept) {
            const auto area = parseKept(*value);
            if (!area)
                return std::nullopt;
            kept.push_back(*area);
        }
    }
    // port and kept are optional. A record without them has no port and no kept areas.
    if (!state || !version || !backend || !storage || !serialNumber || !runStart)
        return std::nullopt;
    return RecoveryRecord{
        *state, {*version, *backend, *storage, *serialNumber, std::move(kept), port}, *runStart};
}

} // namespace tindrel
