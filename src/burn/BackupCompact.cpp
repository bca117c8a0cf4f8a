#include "burn/BackupDeviceData.h"
#include "burn/CompactStrings.h"
#include "burn/LayoutParts.h"
#include "burn/StorageAccess.h"
#include "image/SensorDirectory.h"
#include "params/CompactChain.h"
#include "params/DeviceRead.h"
#include "params/ParameterMessages.h"
#include "sources/SourceMessages.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tindrel {
namespace {

// The device's chain is read into a scratch buffer of this size, first filled with 0xFF.
constexpr std::size_t kChainScratch = 2048;
// Bytes read from 0 before the strings: the header up to String 0's length byte.
constexpr std::size_t kChainHead = 0x16;
// A kept string is copied into this many bytes.
constexpr std::size_t kKeptString = 64;

using KeptString = std::array<std::uint8_t, kKeptString>;

Failure refuseParameters() {
    return Fail(MessageOf(ParameterMessage::DeviceParameterInvalid));
}

// Reads the device's chain as far as string `last` and keeps copies of Strings 1 and 2.
Result<void> readDeviceStrings(StorageAccess& storage, std::size_t last, KeptString& string1,
                               KeptString& string2) {
    std::vector<std::uint8_t> chain(kChainScratch, 0xFF);
    if (auto read = storage.read(0, std::span(chain).first(kChainHead)); !read)
        return read;
    std::array<std::size_t, compact::kStringCount> offsets{};
    std::size_t at = compact::kFirstString;
    for (std::size_t i = 0; i <= last; ++i) {
        // Each read brings the rest of one string and the length byte of the next.
        offsets[i] = at;
        const std::size_t length = chain[at];
        if (auto read = storage.read(static_cast<std::uint32_t>(at + 1),
                                     std::span(chain).subspan(at + 1, length));
            !read)
            return read;
        at += length;
    }
    const auto keep = [&](std::size_t index, KeptString& kept) {
        kept.fill(0xFF);
        const std::size_t length = std::min<std::size_t>(chain[offsets[index]], kKeptString);
        std::copy_n(chain.begin() + static_cast<std::ptrdiff_t>(offsets[index]), length,
                    kept.begin());
    };
    keep(1, string1);
    if (last >= 2)
        keep(2, string2);
    return Done();
}

// Grafts a kept device string into the block when the device has one (its first two bytes are
// not 0xFF) and adds the change of length. A device string whose length byte does not fit the
// kept copy is refused.
Result<void> graft(std::span<std::uint8_t> block, std::size_t index, const KeptString& kept,
                   int& lengthChange) {
    if (kept[0] == 0xFF || kept[1] == 0xFF)
        return Done();
    const std::size_t length = kept[0];
    const auto change = length >= 2 && length <= kKeptString
                            ? ReplaceCompactString(block, index, std::span(kept).first(length))
                            : std::nullopt;
    if (!change)
        return refuseParameters();
    lengthChange += *change;
    return Done();
}

// Step 3: a parameter file's block takes the device's serial number and manufacturer strings.
Result<void> graftDeviceStrings(StorageAccess& storage, const BurnStep& step, int& lengthChange) {
    auto block = step.image.section(SectionId::Parameters).bytes().first(kChainScratch);
    KeptString string1{};
    KeptString string2{};
    string1.fill(0xFF);
    string2.fill(0xFF);
    if (step.boxes.serialNumber) {
        if (auto read = readDeviceStrings(storage, 2, string1, string2); !read)
            return read;
        if (auto grafted = graft(block, 2, string2, lengthChange); !grafted)
            return grafted;
    }
    if (step.boxes.manufacturer) {
        if (!step.boxes.serialNumber) {
            if (auto read = readDeviceStrings(storage, 1, string1, string2); !read)
                return read;
        }
        if (auto grafted = graft(block, 1, string1, lengthChange); !grafted)
            return grafted;
    }
    step.parameters.ParameterLength += lengthChange;
    return Done();
}

// The refusal of a table that would not fit where the compact backends keep it.
Message tooLarge(MemoryKind kind) {
    return MessageOf(kind == MemoryKind::Eeprom ? SourceMessage::LargerThanEeprom
                                                : SourceMessage::LargerThan4K);
}

// Step 5: finds the device's sensor table behind its own parameters, reads it unless a file
// replaces it, and moves the directory by the change of the block's length.
Result<void> readSensorTable(StorageAccess& storage, const BurnStep& step, ParameterLayout layout,
                             const StorageLayout& areas, MemoryKind kind, int lengthChange) {
    BurnImage& image = step.image;
    auto block = image.section(SectionId::Parameters).bytes();
    if (!ComputeParameterLength(block, layout, kind, step.parameters))
        return refuseParameters();
    ParameterState device = step.parameters;
    auto copy = image.section(SectionId::DeviceParameterCopy).bytes();
    if (const auto read = ReadCompactParameters(storage.lib(), layout, kind, copy, device); !read)
        return Fail(read.message());
    const int deviceLength = device.ParameterLength;
    const int delta =
        image.SensorTableFromFile ? lengthChange : step.parameters.ParameterLength - deviceLength;

    auto sensor = image.section(SectionId::Sensor).bytes();
    const auto at = static_cast<std::uint32_t>(deviceLength);
    if (!image.SensorTableFromFile) {
        if (auto read = storage.read(at, sensor.first(1)); !read)
            return read;
        if (auto read = storage.read(at, sensor.first(2u * sensor[0] + 3u)); !read)
            return read;
    }
    if (!SensorDirectoryRises(sensor)) {
        image.BurnSensorTable = false;
        return Done();
    }
    const auto length = SensorTableLength(sensor);
    const std::size_t limit =
        kind == MemoryKind::Eeprom ? sensor.size() : areas.at(StorageArea::CompactBase).length;
    if (!length || *length > sensor.size() ||
        (!image.SensorTableFromFile && deviceLength + *length > limit))
        return Fail(tooLarge(kind));
    image.SensorTableLength = static_cast<int>(*length);
    if (!image.SensorTableFromFile) {
        if (auto read = storage.read(at, sensor.first(*length)); !read)
            return read;
    }
    if (delta != 0)
        MoveSensorDirectory(sensor, delta);
    return Done();
}

// Reads the probe first; an area without a table is not read further.
Result<void> readIspIq(StorageAccess& storage, BurnImage& image, const StorageLayout& areas) {
    auto iq = image.section(SectionId::IspIq).bytes();
    const auto probe = areas.at(StorageArea::IspIqProbe);
    if (auto read = storage.read(probe.address, iq.first(probe.length)); !read)
        return read;
    if (!IspIqHoldsTable(iq, areas))
        return Done();
    return storage.read(probe.address + probe.length, iq.subspan(probe.length));
}

} // namespace

Result<void> BackupCompactDeviceData(const BurnStep& step, const RomVersion& version) {
    const auto kind = ProbeStepStorage(step.lib);
    if (!kind)
        return Fail(kind.message());
    BurnImage& image = step.image;
    const BackendClass backend = ClassifyBackend(version);
    const ParameterLayout layout = LayoutOf(backend);
    const StorageLayout& areas = SerialFlashLayout(backend, false);
    StorageAccess storage(step.lib, *kind);
    const bool storageKnown = *kind == MemoryKind::SerialFlash || *kind == MemoryKind::Eeprom;

    if (image.WholeEepromImage && *kind == MemoryKind::Eeprom) {
        const auto length = std::min<std::size_t>(
            static_cast<std::size_t>(std::max(step.parameters.EepromCapacity, 0)),
            image.section(SectionId::RomCode).size());
        return storage.read(0, image.section(SectionId::RomCode).bytes().first(length));
    }

    int lengthChange = 0;
    if (step.parameters.ParametersLoaded) {
        if (storageKnown) {
            if (auto grafted = graftDeviceStrings(storage, step, lengthChange); !grafted)
                return grafted;
        }
    } else {
        auto block = image.section(SectionId::Parameters).bytes();
        if (const auto read =
                ReadCompactParameters(step.lib, layout, *kind, block, step.parameters);
            !read)
            return Fail(read.message());
    }

    if (storageKnown && (!image.SensorTableFromFile || lengthChange != 0)) {
        if (auto read = readSensorTable(storage, step, layout, areas, *kind, lengthChange); !read)
            return read;
        if (areas.find(StorageArea::IspIq) && *kind == MemoryKind::SerialFlash) {
            if (auto read = readIspIq(storage, image, areas); !read)
                return read;
        }
    }
    if (*kind == MemoryKind::SerialFlash && !image.RomCodeFromFile)
        return storage.read(areas.at(StorageArea::RomCode).address,
                            image.section(SectionId::RomCode).bytes());
    return Done();
}

} // namespace tindrel
