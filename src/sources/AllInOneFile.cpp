/*
 * Loads an all-in-one storage image from a file and splits it into the burn image's sections.
 * PickAllInOneFile opens a connection, asks for the file, reads it into the AllInOne section, then
 * reads the ROM version and, for compact backends, probes the storage kind, because the split
 * depends on both. SplitAllInOne copies fixed images area by area from the version's serial flash
 * layout and hands compact images to splitCompact. The BurnImage source flags and ParameterState
 * fields record what came from the file.
 */
#include "sources/AllInOneFile.h"

#include "common/FileAccess.h"
#include "common/FileMessages.h"
#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "image/SensorDirectory.h"
#include "image/StorageLayout.h"
#include "params/CompactChain.h"
#include "params/ParameterLayout.h"
#include "params/ParameterMessages.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Where each area of a fixed image goes.
struct SplitRow {
    StorageArea area;
    SectionId section;
    // Where the area's bytes land inside the section; both parameter areas fill the one Parameters
    // section, the upper one from kFixed2048UpperParameterOffset.
    std::size_t sectionOffset;
};

constexpr std::array<SplitRow, 5> kFixedSplit{{
    {StorageArea::RomCode, SectionId::RomCode, 0},
    {StorageArea::Descriptor, SectionId::Descriptor, 0},
    {StorageArea::Parameters, SectionId::Parameters, 0},
    {StorageArea::ParametersUpper, SectionId::Parameters, kFixed2048UpperParameterOffset},
    {StorageArea::Sensor, SectionId::Sensor, 0},
}};

void splitFixed(BurnImage& image, const RomVersion& version) {
    const auto& layout = SerialFlashLayout(version);
    const SourceSection& aio = image.section(SectionId::AllInOne);
    for (const auto& row : kFixedSplit) {
        // An area the version's layout lacks is skipped and its section keeps its bytes, yet the
        // flags below are still set.
        if (const auto place = layout.find(row.area))
            image.section(row.section)
                .write(row.sectionOffset, aio.range(place->address, place->length));
    }
    image.RomCodeFromFile = true;
    image.DescriptorFromFile = true;
    image.SensorTableFromFile = true;
}

int sensorTableLength(const BurnImage& image) {
    const auto length = SensorTableLength(image.section(SectionId::Sensor).bytes());
    return length ? static_cast<int>(*length) : 0;
}

// The application parameters record, the driver parameters and the video control data behind
// the base part. Both compact backends take the bytes of the video control area; CompactAe uses
// none of them.
bool splitSerialFlashTail(SourceSection& block, Bytes aio, std::size_t base,
                          const StorageLayout& areas) {
    // The first byte of the application parameters area is the record's length; the record goes at
    // base, the driver parameters right behind it and the video control data behind those. With
    // base 0x200 and a length byte of 0x30, the driver parameters start at 0x230.
    const std::uint32_t application = areas.at(StorageArea::ApplicationParameters).address;
    // The video control address comes from the CompactVideo layout whichever compact layout is
    // passed.
    const std::uint32_t video =
        SerialFlashLayout(BackendClass::CompactVideo, false).at(StorageArea::VideoControl).address;
    const std::size_t record = aio[application];
    const std::size_t driverAt = base + record;
    // The && chain stops at the first write that fails, and false makes splitCompact answer
    // InvalidParameters.
    return block.write(base, aio.subspan(application, record)) &&
           block.write(driverAt, aio.subspan(areas.at(StorageArea::DriverParameters).address,
                                             compact::kDriverParametersSize)) &&
           block.write(driverAt + compact::kDriverParametersSize,
                       aio.subspan(video, compact::kVideoControlSize));
}

AioSplit splitCompact(BurnImage& image, ParameterState& state, Bytes aio, ParameterLayout layout,
                      MemoryKind storage) {
    // A compact descriptor never comes from the file.
    image.DescriptorFromFile = false;
    if (storage != MemoryKind::SerialFlash && storage != MemoryKind::Eeprom) {
        state.ParametersLoaded = false;
        image.SensorTableFromFile = false;
        image.RomCodeFromFile = false;
        return AioSplit::NoMemory;
    }
    SourceSection& block = image.section(SectionId::Parameters);
    // The base part's length is read from the image's first block-sized bytes; nothing means its
    // records would leave the block.
    const auto base = CompactBaseLength(aio.first(block.size()), layout);
    if (!base)
        return AioSplit::InvalidParameters;
    const StorageLayout& areas = CompactSerialFlashLayout(layout);
    // The sensor table runs from the base part's end to areaEnd: the CompactBase area's length on
    // serial flash, the capacity read from the image on EEPROM.
    std::size_t areaEnd = areas.at(StorageArea::CompactBase).length;
    if (storage == MemoryKind::Eeprom) {
        state.EepromCapacity = EepromCapacityOf(aio);
        areaEnd = static_cast<std::size_t>(state.EepromCapacity);
        // Refused here so that areaEnd minus base below cannot wrap.
        if (*base > areaEnd)
            return AioSplit::ParametersTooLarge;
    } else if (!splitSerialFlashTail(block, aio, *base, areas)) {
        return AioSplit::InvalidParameters;
    }
    // The tail writes start at base, so this prefix does not overlap them.
    block.write(0, aio.first(*base));
    // With an EEPROM capacity of 1024 and a base part of 300 bytes, the sensor section takes 724
    // bytes.
    image.section(SectionId::Sensor).write(0, aio.subspan(*base, areaEnd - *base));
    state.ParameterLength = static_cast<int>(*base);
    image.SensorTableLength = sensorTableLength(image);
    image.SensorTableFromFile = true;
    // ROM code comes from the image only for a compact serial flash.
    image.RomCodeFromFile = storage == MemoryKind::SerialFlash;
    if (image.RomCodeFromFile)
        image.section(SectionId::RomCode)
            .write(0, aio.subspan(areas.at(StorageArea::RomCode).address,
                                  image.section(SectionId::RomCode).size()));
    return AioSplit::Done;
}

} // namespace

bool ReadAllInOneFile(const std::filesystem::path& path, BurnImage& image) {
    SourceSection& aio = image.section(SectionId::AllInOne);
    const auto file = ReadFileBytes(path, 0, aio.size());
    if (!file)
        return false;
    // The section is reset before the write, so a short file leaves no bytes of an earlier one
    // behind.
    aio.fill();
    aio.write(0, file->bytes);
    return true;
}

AioSplit SplitAllInOne(BurnImage& image, ParameterState& state, const RomVersion& version,
                       MemoryKind storage) {
    const Bytes aio = image.section(SectionId::AllInOne).bytes();
    const ParameterLayout layout = LayoutOf(ClassifyBackend(version));
    if (IsCompactLayout(layout)) {
        const AioSplit result = splitCompact(image, state, aio, layout, storage);
        if (result != AioSplit::Done)
            return result;
    } else {
        splitFixed(image, version);
    }
    // Only a split that reached Done marks the parameters loaded.
    state.ParametersLoaded = true;
    return AioSplit::Done;
}

SourcePick PickAllInOneFile(TindrelLib& lib, MessageSink& sink, const FilePicker& pick,
                            BurnImage& image, ParameterState& state) {
    DeviceConnection connection(lib, sink, InitFailureText::Capitalised);
    // The ROM version is read once the file is in: its failure then ends the pick as it stands.
    const OpenStatus status = connection.open(false);
    if (status != OpenStatus::Open)
        return {FailedConnectionOutcome(status), {}};
    // A cancel returns before the image is touched.
    const auto path = pick();
    if (!path)
        return {PickOutcome::Cancelled, {}};
    if (!ReadAllInOneFile(*path, image)) {
        sink.message(MessageOf(FileMessage::CantOpenName, {path->stem().string()}));
        return {PickOutcome::Unreadable, *path};
    }

    RomVersion version;
    // A ROM version failure leaves the file in AllInOneImage, unsplit.
    if (!lib.GetRomVersion(version.bytes)) {
        sink.message(MessageOf(DeviceMessage::RomVersionFailed));
        return {PickOutcome::NotSplit, *path};
    }
    // Compact backends need the storage kind, which only the probe finds.
    if (IsCompactBackend(version) && !connection.probeMemory())
        return {PickOutcome::NotSplit, *path};
    switch (SplitAllInOne(image, state, version, connection.memoryKind())) {
    case AioSplit::NoMemory:
        sink.message(MessageOf(DeviceMessage::NoMemory));
        return {PickOutcome::NotSplit, *path};
    case AioSplit::ParametersTooLarge:
    case AioSplit::InvalidParameters: {
        // The two refusals read the same to the user when the image is for an EEPROM.
        sink.message(MessageOf(connection.memoryKind() == MemoryKind::Eeprom
                                   ? ParameterMessage::LargerThanEeprom
                                   : ParameterMessage::InvalidFile));
        // Clearing the block also drops any tail records splitSerialFlashTail wrote before it
        // failed.
        image.section(SectionId::Parameters).fill();
        state.ParametersLoaded = false;
        return {PickOutcome::Refused, *path};
    }
    case AioSplit::Done:
        break;
    }
    state.ParameterSource = parameter_source::File;
    state.AioSourceFlag = true;
    state.ParameterFileName = path->filename().string();
    state.ParameterFileFolder = path->parent_path();
    return {PickOutcome::Loaded, *path};
}

// Only flags change; the section bytes read from the file stay.
void ForgetAllInOneSources(BurnImage& image, ParameterState& state) {
    image.SensorTableFromFile = false;
    image.DescriptorFromFile = false;
    image.RomCodeFromFile = false;
    state.ParametersLoaded = false;
    state.ParameterSource = parameter_source::Device;
}

} // namespace tindrel
