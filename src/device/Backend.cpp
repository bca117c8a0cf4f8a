/*
 * Sorts a camera into one of six backend classes by its ROM version. ClassifyBackend walks
 * kBackendRows in order and takes the first row whose tag passes IsTag and whose predicate holds,
 * falling back to Fixed2048. The Is*Backend helpers and BackendName all work from that class.
 */
#include "device/Backend.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// One row of the backend table: a tag and, where given, the version bytes it must (or must not)
// hold. The first matching row decides.
struct BackendRow {
    std::string_view tag;
    bool (*matches)(const RomVersion&);
    BackendClass backend;
};

bool compactAe(const RomVersion& v) {
    // Both version bytes must differ from the Fixed694 pair. Bytes 6 and 7 of 0x20 and 4 fail here
    // because byte 6 is 0x20.
    return v.generation() < 3 && v.signedByte(6) != 0x20 && v.signedByte(7) != 5;
}
bool compactVideo(const RomVersion& v) {
    return v.generation() >= 2;
}
bool fixed694(const RomVersion& v) {
    return v.generation() == 1 && v.signedByte(6) == 0x20 && v.signedByte(7) == 5;
}
bool fixed583(const RomVersion& v) {
    return v.generation() == 1 && v.signedByte(6) == 0x30 && v.signedByte(7) == 5;
}
bool always(const RomVersion&) {
    return true;
}

// Row order decides, because "694R" appears twice and CompactAe is tried first. Generation 1 with
// bytes 6 and 7 of 0x20 and 5 fails CompactAe and lands on Fixed694. Generation 1 with 0x20 and 4
// fails both rows and, having no "471R" tag, ends at Fixed2048.
constexpr std::array<BackendRow, 5> kBackendRows{{
    {"694R", compactAe, BackendClass::CompactAe},
    {"637R", compactVideo, BackendClass::CompactVideo},
    {"694R", fixed694, BackendClass::Fixed694},
    {"583R", fixed583, BackendClass::Fixed583},
    {"471R", always, BackendClass::Fixed471},
}};

} // namespace

bool IsTag(const RomVersion& version, std::string_view tag) {
    // Only five tag bytes exist, so a longer tag never matches; an empty tag matches every
    // version.
    if (tag.size() > 5)
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        // Only A-Z are folded, so other bytes, including ones above 0x7F, must be equal to match.
        if (lower(static_cast<char>(version.bytes[i])) != lower(tag[i]))
            return false;
    }
    return true;
}

BackendClass ClassifyBackend(const RomVersion& version) {
    auto row = std::find_if(kBackendRows.begin(), kBackendRows.end(), [&](const BackendRow& r) {
        return IsTag(version, r.tag) && r.matches(version);
    });
    return row == kBackendRows.end() ? BackendClass::Fixed2048 : row->backend;
}

bool IsCompactBackend(BackendClass backend) {
    return backend == BackendClass::CompactAe || backend == BackendClass::CompactVideo;
}

bool IsTimingBackend(BackendClass backend) {
    return backend == BackendClass::Fixed694 || backend == BackendClass::Fixed583 ||
           backend == BackendClass::Fixed471;
}

bool IsCompactBackend(const RomVersion& version) {
    return IsCompactBackend(ClassifyBackend(version));
}

bool IsTimingBackend(const RomVersion& version) {
    return IsTimingBackend(ClassifyBackend(version));
}

std::string_view BackendName(BackendClass backend) {
    switch (backend) {
    case BackendClass::CompactAe:
        return "CompactAe";
    case BackendClass::CompactVideo:
        return "CompactVideo";
    case BackendClass::Fixed694:
        return "Fixed694";
    case BackendClass::Fixed583:
        return "Fixed583";
    case BackendClass::Fixed471:
        return "Fixed471";
    case BackendClass::Fixed2048:
        return "Fixed2048";
    }
    // A value outside the enumerators, such as one made by a cast, gets "?".
    return "?";
}

std::string_view MemoryKindName(MemoryKind kind) {
    switch (kind) {
    case MemoryKind::None:
        return "none";
    case MemoryKind::SerialFlash:
        return "serial flash";
    case MemoryKind::Eeprom:
        return "EEPROM";
    }
    // A kind cast from a reported byte outside the three enumerators gets "unknown".
    return "unknown";
}

} // namespace tindrel
