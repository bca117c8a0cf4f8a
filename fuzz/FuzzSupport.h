#pragma once

#include "device/Backend.h"
#include "image/BurnImage.h"
#include "params/TestData.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A promise of the reader that the input broke: the fuzzer keeps the input and stops.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__,          \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace tindrel::fuzz {

// One burn image for every run of a target, made once: a new one per run costs more than most
// readers. Each run sets what it reads first.
inline BurnImage& SharedImage() {
    static test::RecordingSink sink;
    static const auto image = BurnImage::Create(sink);
    return *image;
}

// Every byte is the value.
inline bool Filled(std::span<const std::uint8_t> bytes, std::uint8_t value) {
    return std::all_of(bytes.begin(), bytes.end(), [value](auto b) { return b == value; });
}

// The fuzzer's bytes, taken from the front: a few choice bytes first, the reader's data last.
// Past the end every choice reads 0.
class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

    std::uint8_t byte() { return position_ < bytes_.size() ? bytes_[position_++] : 0; }
    // A choice among count (at least 1) rows.
    std::size_t pick(std::size_t count) { return byte() % count; }
    bool flag() { return (byte() & 1) != 0; }
    std::uint16_t word() {
        const auto high = byte();
        return static_cast<std::uint16_t>(high << 8 | byte());
    }
    // Up to count bytes.
    std::span<const std::uint8_t> take(std::size_t count) {
        const auto taken = bytes_.subspan(position_, std::min(count, bytes_.size() - position_));
        position_ += taken.size();
        return taken;
    }
    std::span<const std::uint8_t> rest() { return take(bytes_.size() - position_); }
    std::vector<std::uint8_t> restBytes() {
        const auto r = rest();
        return {r.begin(), r.end()};
    }
    std::string restText() {
        const auto r = rest();
        return {r.begin(), r.end()};
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// One ROM version of each backend.
struct BackendRow {
    BackendClass backend;
    RomVersionBytes rom;
};
inline constexpr std::size_t kBackendCount = 6;
inline const std::array<BackendRow, kBackendCount> kBackends{{
    {BackendClass::CompactAe, test::kCompactAe},
    {BackendClass::CompactVideo, test::kCompactVideo},
    {BackendClass::Fixed694, test::kFixed694},
    {BackendClass::Fixed583, test::kFixed583},
    {BackendClass::Fixed471, test::kFixed471},
    {BackendClass::Fixed2048, test::kFixed2048},
}};

inline RomVersion VersionOf(const BackendRow& row) {
    RomVersion version;
    version.bytes = row.rom;
    return version;
}

inline constexpr std::array<MemoryKind, 3> kMemoryKinds{MemoryKind::None, MemoryKind::SerialFlash,
                                                        MemoryKind::Eeprom};

// The process's own folder for the readers that take a path; removed at exit.
inline test::TempFolder& Folder() {
    static test::TempFolder folder;
    return folder;
}

inline std::filesystem::path WriteFile(const std::string& name,
                                       std::span<const std::uint8_t> bytes) {
    return Folder().write(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace tindrel::fuzz
