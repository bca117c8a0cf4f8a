/*
 * Writes the target files a pass leaves behind: an all-in-one image, the descriptor, the
 * parameters, a sensor table text and defect tables, each named from one base name with its own
 * suffix. WriteTargetFiles builds a TargetWriter, which walks the wanted files in a fixed order
 * and stops at the first failure. The all-in-one image is either read back whole from the device
 * or composed from the BurnImage's sections. Composed images place each section at its storage
 * layout address, and every gap reads as erased 0xFF.
 */
#include "run/TargetFiles.h"

#include "burn/BurnStep.h"
#include "burn/FixedAreas.h"
#include "common/FileAccess.h"
#include "common/FileMessages.h"
#include "device/DeviceMessages.h"
#include "tools/ToolMessages.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <system_error>
#include <utility>

namespace tindrel {
namespace {

// The size of a fixed image, and the length a device copy reads from serial flash: 64 KiB.
constexpr std::size_t kImageSize = 0x10000;

// Builds a file image front to back. Bytes asked for past the end of their section read 0xFF,
// so a length taken from data never reads outside the buffer.
class ImageWriter {
public:
    void append(std::span<const std::uint8_t> section, std::size_t offset, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) {
            const std::size_t at = offset + i;
            // The at >= offset test guards against offset + i wrapping around. For example, a
            // 10-byte section with offset 8 and length 4 gives two bytes, then 0xFF, 0xFF.
            bytes_.push_back(at >= offset && at < section.size() ? section[at] : 0xFF);
        }
    }
    void append(const SourceSection& section, std::size_t offset, std::size_t length) {
        append(section.bytes(), offset, length);
    }
    void fillTo(std::size_t size) {
        // The image only ever grows; one already past size is left as it is.
        if (bytes_.size() < size)
            bytes_.resize(size, 0xFF);
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

std::size_t NonNegative(int value) {
    return value > 0 ? static_cast<std::size_t>(value) : 0;
}

// The compact block's application parameters record: its length is its first byte.
std::size_t RecordLength(const BurnImage& image, std::size_t parameterLength) {
    const auto block = image.section(SectionId::Parameters).bytes();
    // A parameter length at or past the block's end gives a record length of 0.
    return parameterLength < block.size() ? block[parameterLength] : 0;
}

// The layout's whole areas in the order of their addresses.
std::vector<AreaPlacement> ByAddress(const StorageLayout& layout) {
    std::vector<AreaPlacement> areas;
    // Only the areas that PartOf rejects are kept.
    std::copy_if(layout.areas.begin(), layout.areas.end(), std::back_inserter(areas),
                 [](const AreaPlacement& place) { return !PartOf(place.area); });
    // The sort is stable, so areas at the same address keep the layout's order.
    std::stable_sort(areas.begin(), areas.end(),
                     [](const auto& a, const auto& b) { return a.address < b.address; });
    return areas;
}

// A fixed image holds the ROM code, the descriptors, the parameters, the CRC-16 table and the
// sensor table at their places; everything else (custom space, defects) reads erased.
constexpr std::array<StorageArea, 6> kFixedImageAreas{{
    StorageArea::RomCode,
    StorageArea::Descriptor,
    StorageArea::Parameters,
    StorageArea::ParametersUpper,
    StorageArea::Crc16Table,
    StorageArea::Sensor,
}};

std::vector<std::uint8_t> ComposeFixedImage(const BurnImage& image, const StorageLayout& layout) {
    ImageWriter out;
    for (const AreaPlacement& place : ByAddress(layout)) {
        const auto section = SectionOfArea(place.area);
        // Areas with no section, or outside kFixedImageAreas, add nothing, and the next area's
        // padding covers them with 0xFF.
        if (!section || std::find(kFixedImageAreas.begin(), kFixedImageAreas.end(), place.area) ==
                            kFixedImageAreas.end())
            continue;
        // Pads with 0xFF up to the area's address, which relies on the ascending order ByAddress
        // gives.
        out.fillTo(place.address);
        out.append(image.section(section->section), section->offset, place.length);
    }
    // Pads the tail out to 64 KiB.
    out.fillTo(kImageSize);
    return out.take();
}

// The compact parts behind the base part and the sensor table, at the addresses of the layout;
// the ISP IQ area reads erased.
std::vector<std::uint8_t> ComposeCompactImage(const BurnImage& image,
                                              const ParameterState& parameters,
                                              BackendClass backend, MemoryKind storage) {
    // EEPROM storage uses the compact EEPROM layout; any other storage uses the serial flash
    // layout.
    const StorageLayout& layout = storage == MemoryKind::Eeprom ? CompactEepromLayout(backend)
                                                                : SerialFlashLayout(backend, false);
    ImageWriter out;
    // A negative ParameterLength counts as 0.
    const std::size_t p = NonNegative(parameters.ParameterLength);
    const std::size_t record = RecordLength(image, p);
    const auto& block = image.section(SectionId::Parameters);
    const auto driverParameters = layout.find(StorageArea::DriverParameters);
    // The driver length is also used to place the video control data, and it counts as 0 when the
    // layout has no driver area.
    const std::size_t driver = driverParameters ? driverParameters->length : 0;
    // The block holds the base parameters (p bytes), then the application record, then the driver
    // parameters, then video control. For example, p 0x40, record 0x10 and driver 0x20 put video
    // control at block offset 0x70.
    for (const AreaPlacement& place : ByAddress(layout)) {
        out.fillTo(place.address);
        switch (place.area) {
        case StorageArea::CompactBase:
            out.append(block, 0, p);
            out.append(image.section(SectionId::Sensor), 0, NonNegative(image.SensorTableLength));
            // A base whose length is kLengthFromData ends at the EEPROM's capacity; any other base
            // ends where its layout entry ends.
            out.fillTo(place.length == kLengthFromData ? NonNegative(parameters.EepromCapacity)
                                                       : place.address + place.length);
            break;
        case StorageArea::VideoControl:
            out.append(block, p + record + driver, place.length);
            break;
        case StorageArea::ApplicationParameters:
            out.append(block, p, record);
            break;
        case StorageArea::DriverParameters:
            out.append(block, p + record, place.length);
            break;
        case StorageArea::Crc16Table:
        case StorageArea::RomCode:
        case StorageArea::StorageTail:
            // Each of these areas is copied from the start of its section, up to its layout
            // length.
            out.append(image.section(SectionOfArea(place.area)->section), 0, place.length);
            break;
        // Any other area, such as the ISP IQ area, gets only the padding added before the next
        // area.
        default:
            break;
        }
    }
    return out.take();
}

std::string Token(std::uint8_t value) {
    char text[16];
    // Values up to 15 keep two hex digits: 5 gives "0x05,  " and 200 gives "0xc8,  ".
    std::snprintf(text, sizeof text, value > 15 ? "0x%x,  " : "0x0%x,  ", value);
    return text;
}

class TargetWriter {
public:
    explicit TargetWriter(const TargetFileStep& step)
        : step_(step), backend_(ClassifyBackend(step.version)),
          base_(TargetBaseName(step.targets)) {}

    Result<void> run();

private:
    std::filesystem::path file(const char* suffix) const {
        return std::filesystem::path(base_ + suffix);
    }
    Result<void> allInOne();
    Result<std::vector<std::uint8_t>> deviceCopy();
    Result<void> descriptor();
    Result<void> sensorText();
    Result<void> defects();
    Result<void> parameters();

    const TargetFileStep& step_;
    const BackendClass backend_;
    const std::string base_;
};

Result<void> TargetWriter::run() {
    const auto& targets = step_.targets;
    const bool compact = IsCompactBackend(backend_);
    // The files are written in a fixed order, and the descriptor and defect files exist only for
    // fixed backends.
    const struct {
        bool wanted;
        Result<void> (TargetWriter::*write)();
    } files[] = {
        {targets.saveAll, &TargetWriter::allInOne},
        {targets.saveDescriptor && !compact, &TargetWriter::descriptor},
        {targets.saveParameters, &TargetWriter::parameters},
        {targets.saveSensor, &TargetWriter::sensorText},
        {targets.saveDefects && !compact, &TargetWriter::defects},
    };
    for (const auto& each : files) {
        if (!each.wanted)
            continue;
        // The first file that fails stops the rest, and files already written stay on disk.
        if (auto written = (this->*each.write)(); !written)
            return written;
    }
    return Done();
}

Result<void> TargetWriter::parameters() {
    return WriteWholeFileAtomically(
        file("-PAR.DAT"),
        TargetParameterBytes(step_.image, step_.parameters, backend_, step_.storage));
}

Result<void> TargetWriter::allInOne() {
    std::vector<std::uint8_t> bytes;
    // The device is copied when the sources came from it or the pass burned it; otherwise the
    // image is composed from the BurnImage.
    if (step_.targets.deviceSources || step_.burnToDevice) {
        auto copy = deviceCopy();
        if (!copy)
            return Fail(copy.message());
        bytes = std::move(*copy);
    } else {
        // A compact serial flash keeps its tail on the device, so the tail is first read into the
        // image's tail section and the composed image carries the camera's own tail.
        if (IsCompactBackend(backend_) && step_.storage == MemoryKind::SerialFlash) {
            auto tail = step_.image.section(SectionId::StorageTail).bytes();
            const auto at = SerialFlashLayout(backend_, false).at(StorageArea::StorageTail).address;
            if (!step_.lib.ReqToDriver(request::ReadSerialFlash, at, tail))
                return Fail(MessageOf(DeviceMessage::RequestFailed));
        }
        bytes = ComposeTargetImage(step_.image, step_.parameters, step_.version, step_.storage);
    }
    return WriteWholeFileAtomically(file("-AIO.SRC"), bytes);
}

Result<std::vector<std::uint8_t>> TargetWriter::deviceCopy() {
    std::uint8_t readRequest = request::ReadSerialFlash;
    std::size_t length = kImageSize;
    if (IsCompactBackend(backend_)) {
        // A compact camera's storage is probed first: EEPROM reads EepromCapacity bytes, serial
        // flash reads the 64 KiB, and anything else fails.
        const auto kind = ProbeStepStorage(step_.lib);
        if (!kind)
            return Fail(kind.message());
        if (*kind == MemoryKind::Eeprom) {
            readRequest = request::ReadEeprom;
            length = NonNegative(step_.parameters.EepromCapacity);
        } else if (*kind != MemoryKind::SerialFlash) {
            return Fail(MessageOf(ToolMessage::NoMemory));
        }
    }
    // The buffer is prefilled with 0xFF and is as long as the read asks for.
    std::vector<std::uint8_t> bytes(length, 0xFF);
    if (!step_.lib.ReqToDriver(readRequest, 0, bytes))
        return Fail(MessageOf(DeviceMessage::RequestFailed));
    return bytes;
}

Result<void> TargetWriter::descriptor() {
    // The descriptor file takes the length of the layout's descriptor area.
    const std::size_t length =
        SerialFlashLayout(backend_, false).at(StorageArea::Descriptor).length;
    return WriteWholeFileAtomically(file("-CUD.SDAT"),
                                    step_.image.section(SectionId::Descriptor).range(0, length));
}

Result<void> TargetWriter::sensorText() {
    const auto section = step_.image.section(SectionId::Sensor).bytes();
    const std::string text =
        step_.lib.IsNewSensorTable()
            ? SensorDirectoryText(section, SensorTextBase(backend_, step_.parameters))
            : PlainSensorText(section);
    return WriteWholeFileAtomically(file("-SEN.TXT"), text);
}

Result<void> TargetWriter::defects() {
    RomVersion version;
    // Without the ROM version the defect files are left out; the pass goes on.
    if (!step_.lib.GetRomVersion(version.bytes))
        return Done();
    const auto& image = step_.image;
    // Only the "745R" ROM tag writes two defect tables, SXGA first and then VGA.
    if (!IsTag(version, "745R"))
        return WriteWholeFileAtomically(file("-DPC.BIN"), image.section(SectionId::Defect).bytes());
    if (auto written = WriteWholeFileAtomically(file("-SXGA_DPC.BIN"),
                                                image.section(SectionId::DefectSxga).bytes());
        !written)
        return written;
    return WriteWholeFileAtomically(file("-VGA_DPC.BIN"),
                                    image.section(SectionId::DefectVga).bytes());
}

} // namespace

Result<void> PrepareTargetFolder(const TargetOptions& targets) {
    // Only the first wanted file's path decides the folder, and every target file shares the same
    // base name.
    const std::pair<bool, const char*> files[] = {{targets.saveAll, "-AIO.SRC"},
                                                  {targets.saveDescriptor, "-CUD.SDAT"},
                                                  {targets.saveParameters, "-PAR.DAT"},
                                                  {targets.saveSensor, "-SEN.TXT"},
                                                  {targets.saveDefects, "-DPC.BIN"}};
    const auto first = std::find_if(std::begin(files), std::end(files),
                                    [](const auto& file) { return file.first; });
    if (first == std::end(files))
        return Done();
    const std::filesystem::path path(TargetBaseName(targets) + first->second);
    const std::filesystem::path folder = path.parent_path();
    std::error_code error;
    // An empty parent means the current folder. An existing or newly created folder is accepted,
    // and an error makes both calls return false.
    if (folder.empty() || std::filesystem::is_directory(folder, error) ||
        std::filesystem::create_directories(folder, error))
        return Done();
    return Fail(MessageOf(FileMessage::CantOpenPath, {path.string()}));
}

std::string TargetBaseName(const TargetOptions& targets) {
    std::string base = targets.targetPath;
    if (targets.aioTargetFlag)
        base.resize(base.size() >= 4 ? base.size() - 4 : 0);
    return base;
}

std::vector<std::uint8_t> ComposeTargetImage(const BurnImage& image,
                                             const ParameterState& parameters,
                                             const RomVersion& version, MemoryKind storage) {
    const BackendClass backend = ClassifyBackend(version);
    if (IsCompactBackend(backend)) {
        // A compact backend with any other storage gives an empty image.
        if (storage != MemoryKind::Eeprom && storage != MemoryKind::SerialFlash)
            return {};
        return ComposeCompactImage(image, parameters, backend, storage);
    }
    return ComposeFixedImage(image, SerialFlashLayout(version));
}

std::vector<std::uint8_t> TargetParameterBytes(const BurnImage& image,
                                               const ParameterState& parameters,
                                               BackendClass backend, MemoryKind storage) {
    ImageWriter out;
    const auto& block = image.section(SectionId::Parameters);
    const StorageLayout& layout = SerialFlashLayout(backend, false);
    // For a fixed block this is the parameters area plus the upper area when the layout has one.
    if (!IsCompactBackend(backend)) {
        const auto upper = layout.find(StorageArea::ParametersUpper);
        out.append(block, 0,
                   layout.at(StorageArea::Parameters).length + (upper ? upper->length : 0));
        return out.take();
    }
    const std::size_t p = NonNegative(parameters.ParameterLength);
    out.append(block, 0, p);
    // On EEPROM only the base parameters are written; serial flash adds the record, the driver
    // parameters and video control, in block order.
    if (storage == MemoryKind::SerialFlash) {
        const std::size_t record = RecordLength(image, p);
        const std::size_t driver = layout.at(StorageArea::DriverParameters).length;
        out.append(block, p, record);
        out.append(block, p + record, driver);
        if (const auto video = layout.find(StorageArea::VideoControl))
            out.append(block, p + record + driver, video->length);
    }
    return out.take();
}

std::uint16_t SensorTextBase(BackendClass backend, const ParameterState& parameters) {
    if (!IsCompactBackend(backend))
        return static_cast<std::uint16_t>(
            SerialFlashLayout(backend, false).at(StorageArea::Sensor).address);
    // Compact sensor addresses count from the block's start, and the sensor table follows the p
    // bytes of parameters.
    return static_cast<std::uint16_t>(NonNegative(parameters.ParameterLength));
}

std::string SensorDirectoryText(std::span<const std::uint8_t> section, std::uint16_t base) {
    std::string text;
    if (section.empty())
        return text;
    // Byte 0 is the count N, followed by N + 1 big-endian addresses; each sub-table runs from one
    // address to the next.
    const std::size_t count = section[0];
    // The N + 1 addresses, as offsets into the section; each bounded by the section.
    auto offsetOf = [&](std::size_t k) -> std::size_t {
        const std::size_t at = 1 + 2 * k;
        // An address whose bytes lie past the section reads as the section's end, which leaves
        // that sub-table empty.
        if (at + 1 >= section.size())
            return section.size();
        const int address = (section[at] << 8) | section[at + 1];
        // Addresses are measured from base and clamped into the section; for example, base 0x100
        // and address 0x10A give offset 10.
        return static_cast<std::size_t>(
            std::clamp(address - static_cast<int>(base), 0, static_cast<int>(section.size())));
    };
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t from = offsetOf(k);
        // A next address below the current one gives an empty sub-table, not a reversed range.
        const std::size_t to = std::max(from, offsetOf(k + 1));
        for (std::size_t i = from; i < to; ++i)
            text += Token(section[i]);
        // Each sub-table ends with four 0xff tokens and a CRLF.
        text += "0xff,  0xff,  0xff,  0xff,\r\n";
    }
    return text;
}

std::string PlainSensorText(std::span<const std::uint8_t> section) {
    // At most the first 8192 bytes are written. Line breaks fall before offsets 3072, 3584, 6144
    // and 7168, but only when the current line already holds a token.
    constexpr std::size_t kWalked = 8192;
    constexpr std::size_t kBreaks[] = {3072, 3584, 6144, 7168};
    std::string text;
    std::size_t run = 0;
    bool tokenOnLine = false;
    for (std::size_t i = 0; i < std::min(kWalked, section.size()); ++i) {
        if (tokenOnLine &&
            std::find(std::begin(kBreaks), std::end(kBreaks), i) != std::end(kBreaks)) {
            text += "\r\n";
            tokenOnLine = false;
        }
        // In a run of 0xFF, the first three print as tokens, the fourth as "0xff," and the rest
        // are dropped. For example, six 0xFF give three tokens and then "0xff,".
        run = section[i] == 0xFF ? run + 1 : 0;
        if (run > 4)
            continue;
        text += run == 4 ? "0xff," : Token(section[i]);
        tokenOnLine = true;
    }
    return text;
}

Result<void> WriteTargetFiles(const TargetFileStep& step) {
    return TargetWriter(step).run();
}

} // namespace tindrel
