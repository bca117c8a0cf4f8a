/*
 * Regenerates the Descriptor section's USB descriptor data from timing tables. The single-table
 * path decodes the sensor section, unless the table came from a file, and generates once. The
 * Fixed471 composite path takes its tables from the document's stored texts, compiled and decoded
 * one at a time, or cuts them out of the device composite in the sensor section. Each decoded
 * table goes to GenerateDescriptors with one shared cursor, so the descriptors follow each other
 * in the directory BeginDescriptorDirectory opened.
 */
#include "burn/TimingDescriptors.h"

#include "burn/BurnMessages.h"
#include "device/DeviceConnection.h"
#include "image/StorageLayout.h"
#include "sources/SensorText.h"
#include "sources/SourceMessages.h"
#include "timing/TimingDecoder.h"
#include "usb/GenerateDescriptors.h"

#include <vector>

namespace tindrel {
namespace {

// The composite's directory in the sensor section counts its addresses from the Fixed471 sensor
// area.
int compositeBase() {
    // Directory addresses are absolute storage addresses; subtracting this base turns them into
    // offsets in the sensor section.
    return static_cast<int>(
        SerialFlashLayout(BackendClass::Fixed471, false).at(StorageArea::Sensor).address);
}

std::span<const std::uint8_t> parametersOf(const BurnImage& image) {
    return image.section(SectionId::Parameters).bytes();
}

Result<void> generate(const BurnStep& step, const TimingTableDocument& document,
                      DescriptorCursor& cursor) {
    // The cursor carries the place in the section from one table to the next.
    const DescriptorResult result = GenerateDescriptors(
        parametersOf(step.image), document, step.image.section(SectionId::Descriptor), cursor);
    if (!result.ok())
        return Fail(MessageOf(result.message));
    return Done();
}

Result<void> fromFile(const BurnStep& step, TimingTableDocument& document,
                      const RomVersion& version) {
    // Reading a table into the document must not change the set it comes from.
    const CompositeTableSet set = document.composite;
    // Only as many texts are used as both the count and the stored texts allow.
    const std::size_t count = std::min(set.count, set.texts.size());
    SourceSection& section = step.image.section(SectionId::Descriptor);
    section.fill();
    // The directory is tagged with the version text's first three characters and the table count.
    DescriptorCursor cursor = BeginDescriptorDirectory(
        section, RomVersionText(version).substr(0, 3), static_cast<std::uint8_t>(count));
    for (std::size_t t = 0; t < count; ++t) {
        // Each text is compiled in its own buffer, and only the first byteCount bytes of the
        // result are decoded.
        std::vector<std::uint8_t> compiled(set.texts[t].begin(), set.texts[t].end());
        const SensorTextCompile result = CompileSensorText(compiled);
        if (!result.status)
            return Fail(MessageOf(BurnMessage::SensorTableProcess));
        DecodeTimingTable(std::span(compiled).first(result.byteCount), StreamForm::Text,
                          DecodeMode::Editor, document, step.sink);
        if (auto generated = generate(step, document, cursor); !generated)
            return generated;
    }
    return Done();
}

// The device's composite in directory form: N tables at addresses A[0..N-1], end A[N]; table 0
// is the header, L timing tables whose first table numbers are F[0..L-1].
struct DeviceComposite {
    std::size_t tableCount = 0;
    std::vector<int> addresses;
    std::vector<std::size_t> firstTables;
};

// Byte 0 is the table count N, followed by N + 1 big-endian addresses. Each address must be
// strictly above the one before and none may lie past the section; the first must be at or after
// the header's end. Example: N = 3 gives a 9-byte header, so A[0] must be at least base + 9.
std::optional<DeviceComposite> readDeviceComposite(std::span<const std::uint8_t> sensor,
                                                   std::uint8_t descriptorCount) {
    DeviceComposite c;
    c.tableCount = sensor[0];
    const std::size_t headerSize = 2 * c.tableCount + 3;
    if (c.tableCount < 2)
        return std::nullopt;
    for (std::size_t k = 0; k <= c.tableCount; ++k) {
        const int address = sensor[1 + 2 * k] << 8 | sensor[2 + 2 * k];
        const int previous =
            k == 0 ? compositeBase() + static_cast<int>(headerSize) - 1 : c.addresses.back();
        if (address <= previous || address - compositeBase() > static_cast<int>(sensor.size()))
            return std::nullopt;
        c.addresses.push_back(address);
    }
    // Table 0 holds L and then L first-table numbers, so it must be exactly L + 1 bytes long. L
    // must be 1 or 2 and must match the descriptor count.
    const std::size_t header = static_cast<std::size_t>(c.addresses[0] - compositeBase());
    const std::size_t count = sensor[header];
    if (count < 1 || count > 2 || count != descriptorCount ||
        c.addresses[1] - c.addresses[0] != static_cast<int>(count) + 1)
        return std::nullopt;
    for (std::size_t t = 0; t < count; ++t) {
        // First-table numbers rise strictly, start above 0 because table 0 is the header, and stay
        // below N.
        const std::size_t first = sensor[header + 1 + t];
        const std::size_t floor = t == 0 ? 0 : c.firstTables.back();
        if (first <= floor || first >= c.tableCount)
            return std::nullopt;
        c.firstTables.push_back(first);
    }
    return c;
}

// Timing table t cut out as a directory form of its own, with addresses from the base.
std::vector<std::uint8_t> cutTimingTable(std::span<const std::uint8_t> sensor,
                                         const DeviceComposite& c, std::size_t t,
                                         int lengthBefore) {
    // Timing table t spans composite tables first to stop - 1, where stop is the next timing
    // table's first or N: w tables holding length data bytes.
    const std::size_t first = c.firstTables[t];
    const std::size_t stop = t + 1 < c.firstTables.size() ? c.firstTables[t + 1] : c.tableCount;
    const std::size_t w = stop - first;
    const int length = c.addresses[stop] - c.addresses[first];
    // The shift moves the first cut table from behind the composite directory, table 0 and the
    // earlier cut tables' data to right behind its own w-entry directory. Example: N = 4, L = 2,
    // first tables 1 and 3; for t = 0, w = 2 and shift = 7 - 11 - 3 - 0 = -7, so base + 14 becomes
    // base + 7 when table 0 sits right after the directory.
    const int shift = static_cast<int>(2 * w + 3) - static_cast<int>(2 * c.tableCount + 3) -
                      static_cast<int>(1 + c.firstTables.size()) - lengthBefore;
    std::vector<std::uint8_t> table{static_cast<std::uint8_t>(w)};
    const auto putAddress = [&table](int address) {
        table.push_back(static_cast<std::uint8_t>(address >> 8));
        table.push_back(static_cast<std::uint8_t>(address));
    };
    for (std::size_t k = 0; k < w; ++k)
        putAddress(c.addresses[first + k] + shift);
    // The end address follows the directory and the w tables' data, as the composite's own N + 1th
    // entry does.
    putAddress(compositeBase() + static_cast<int>(2 * w + 3) + length);
    const auto from = sensor.begin() + (c.addresses[first] - compositeBase());
    table.insert(table.end(), from, from + length);
    return table;
}

Result<void> fromDevice(const BurnStep& step, TimingTableDocument& document) {
    SourceSection& section = step.image.section(SectionId::Descriptor);
    // The bytes are copied first, because fill below overwrites the section they come from.
    const std::vector<std::uint8_t> deviceData(section.bytes().begin(), section.bytes().end());
    // Byte 3 of the section as read from the device is the descriptor count, which both validates
    // the composite and starts the new directory; the first three bytes become the tag.
    const auto tables = CutDeviceComposite(
        std::as_const(step.image).section(SectionId::Sensor).bytes(), deviceData[3]);
    if (!tables)
        return Fail(MessageOf(SourceMessage::CompositeHeaderError));
    section.fill();
    DescriptorCursor cursor = BeginDescriptorDirectory(
        section, std::string(deviceData.begin(), deviceData.begin() + 3), deviceData[3]);
    for (const auto& table : *tables) {
        DecodeTimingTable(table, StreamForm::Directory, DecodeMode::Editor, document, step.sink);
        if (auto generated = generate(step, document, cursor); !generated)
            return generated;
    }
    return Done();
}

} // namespace

std::optional<std::vector<std::vector<std::uint8_t>>>
CutDeviceComposite(std::span<const std::uint8_t> sensor, std::uint8_t descriptorCount) {
    const auto composite = readDeviceComposite(sensor, descriptorCount);
    if (!composite)
        return std::nullopt;
    std::vector<std::vector<std::uint8_t>> tables;
    int lengthBefore = 0;
    for (std::size_t t = 0; t < composite->firstTables.size(); ++t) {
        tables.push_back(cutTimingTable(sensor, *composite, t, lengthBefore));
        // Only the data part counts toward later shifts: the table's size minus its own 2w + 3
        // directory bytes.
        lengthBefore += static_cast<int>(tables.back().size()) - 2 * tables.back()[0] - 3;
    }
    return tables;
}

void RegenerateSingleTableDescriptors(const BurnStep& step, TimingTableDocument& document) {
    // When the table came from a file, the document is used as it stands; otherwise the sensor
    // section is decoded into it.
    if (!step.image.SensorTableFromFile)
        DecodeTimingTable(std::as_const(step.image).section(SectionId::Sensor).bytes(),
                          StreamForm::Directory, DecodeMode::Editor, document, step.sink);
    SourceSection& section = step.image.section(SectionId::Descriptor);
    section.fill();
    const DescriptorResult result =
        GenerateDescriptors(parametersOf(step.image), document, section);
    // A failure only reaches the sink; the caller still writes the Descriptor area.
    if (!result.ok())
        step.sink.message(MessageOf(result.message));
}

Result<void> RegenerateCompositeDescriptors(const BurnStep& step, TimingTableDocument& document,
                                            const RomVersion& version) {
    // The source follows how the sensor table arrived: the stored texts when it came from a file,
    // the device composite otherwise.
    return step.image.SensorTableFromFile ? fromFile(step, document, version)
                                          : fromDevice(step, document);
}

} // namespace tindrel
