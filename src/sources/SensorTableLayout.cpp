/*
 * Lays compiled sensor table bytes out for a burn. FindCompiledTables splits the compiled bytes at
 * each run of four 0xFF. BuildDirectoryForm puts the leading tables behind a count and a directory
 * of 16-bit addresses, and passes the trailing defect tables to BuildDefectSection.
 * PlacePlainTables instead moves the second and third tables to fixed offsets.
 * BuildSensorDirectory applies the directory form in place to the image's sensor section, reading
 * DefectTableCount and writing the defect section when there is one.
 */
#include "sources/SensorTableLayout.h"

#include "image/StorageLayout.h"
#include "sources/DefectSection.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tindrel {
namespace {

constexpr std::size_t kTerminatorLength = 4;
constexpr std::uint8_t kTerminatorByte = 0xFF;

// The compact backends place the table by the parameter length; it is scanned this far.
constexpr std::size_t kCompactScanSize = 0x2000;

// Plain form: where tables 2 and 3 go, and the last position a run of four may start at.
constexpr std::size_t kPlainSecondTable = 0xC00;
constexpr std::size_t kPlainThirdTable = 0xE00;
constexpr std::size_t kPlainLastRunStart = 0x1FFB;

constexpr std::size_t kDefectSectionSize = InfoOf(SectionId::Defect).capacity;
constexpr std::size_t kMaxDirectoryTables = 0xFF;

void put16(std::span<std::uint8_t> out, std::size_t offset, std::size_t value) {
    // Values are stored big-endian, so 0x1234 gives 0x12 then 0x34. Higher bits would be lost,
    // which BuildDirectoryForm rules out beforehand by keeping base + offset at or below 0xFFFF.
    out[offset] = static_cast<std::uint8_t>(value >> 8);
    out[offset + 1] = static_cast<std::uint8_t>(value);
}

std::span<const std::uint8_t> bytesOf(std::span<const std::uint8_t> compiled,
                                      const CompiledTable& table) {
    return compiled.subspan(table.offset, table.length);
}

SensorTableImage failed(SourceFailure message) {
    SensorTableImage result;
    result.status = message;
    return result;
}

// Starts of the first three runs of four 0xFF, each position tried in turn.
std::vector<std::size_t> plainRuns(std::span<const std::uint8_t> compiled) {
    std::vector<std::size_t> runs;
    // Overlapping positions count, so five 0xFF in a row give runs at p and at p + 1.
    for (std::size_t p = 0;
         p <= kPlainLastRunStart && p + kTerminatorLength <= compiled.size() && runs.size() < 3;
         ++p) {
        const auto run = compiled.subspan(p, kTerminatorLength);
        if (std::all_of(run.begin(), run.end(),
                        [](std::uint8_t b) { return b == kTerminatorByte; }))
            runs.push_back(p);
    }
    return runs;
}

// Moves [from, from + length) to `to`; what the table leaves becomes 0xFF.
void moveTable(std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t length,
               std::size_t to) {
    // The table is copied out before its old place is filled, so the target receives the original
    // bytes even when the two places overlap.
    const std::vector<std::uint8_t> table(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                          bytes.begin() +
                                              static_cast<std::ptrdiff_t>(from + length));
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), length, kTerminatorByte);
    std::copy(table.begin(), table.end(), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

} // namespace

std::vector<CompiledTable> FindCompiledTables(std::span<const std::uint8_t> compiled) {
    std::vector<CompiledTable> tables;
    std::size_t start = 0;
    std::size_t run = 0;
    for (std::size_t p = 0; p < compiled.size(); ++p) {
        if (compiled[p] != kTerminatorByte) {
            run = 0;
        } else if (++run == kTerminatorLength) {
            const std::size_t end = p + 1 - kTerminatorLength;
            tables.push_back({start, end - start});
            start = p + 1;
        }
    }
    return tables;
}

std::size_t SensorScanSize(BackendClass backend) {
    const auto sensor = SerialFlashLayout(backend, false).find(StorageArea::Sensor);
    // Layouts without a sensor area are scanned 0x2000 bytes.
    return sensor ? sensor->length : kCompactScanSize;
}

std::uint16_t SensorTableAddress(BackendClass backend) {
    const auto sensor = SerialFlashLayout(backend, false).find(StorageArea::Sensor);
    // This gives 0 when the layout has no sensor area.
    return sensor ? static_cast<std::uint16_t>(sensor->address) : 0;
}

SensorTableImage BuildDirectoryForm(std::span<const std::uint8_t> compiled, BackendClass backend,
                                    std::uint16_t base, int defectTableCount) {
    const std::vector<CompiledTable> tables = FindCompiledTables(compiled);
    // A negative count means no defect tables. The last `defects` tables are the defect tables,
    // and the ones before them are the sensor tables.
    const std::size_t defects = static_cast<std::size_t>(std::max(defectTableCount, 0));
    if (defects > tables.size() || tables.size() - defects > kMaxDirectoryTables)
        return failed(SourceMessage::SensorDataProcessError);
    const std::size_t count = tables.size() - defects;
    // The header is a count byte, one 16-bit address per table, and one more address for the end.
    // For example, 3 tables give 2 x 3 + 3 = 9 header bytes, with table 0 at offset 9.
    const std::size_t header = 2 * count + 3;
    std::size_t end = header;
    for (std::size_t k = 0; k < count; ++k)
        end += tables[k].length;
    const std::size_t scan = std::min(SensorScanSize(backend), compiled.size());
    // For example, base 0x8000 with end 0x1000 gives a last address of 0x9000, which fits.
    if (end > scan || base + end > 0xFFFF)
        return failed(SourceMessage::SensorDataProcessError);

    SensorTableImage result;
    // The defect section is built before the sensor bytes, so a defect failure returns without any
    // sensor image.
    if (defects > 0) {
        std::vector<std::span<const std::uint8_t>> defectTables;
        for (std::size_t k = count; k < tables.size(); ++k)
            defectTables.push_back(bytesOf(compiled, tables[k]));
        result.defects.assign(kDefectSectionSize, kTerminatorByte);
        result.status = BuildDefectSection(defectTables, result.defects);
        if (!result.status)
            return failed(result.status.failure());
    }
    // The build starts from all the compiled bytes and erases only the scanned area, so bytes past
    // it stay as compiled. The defect tables' bytes inside the scanned area are erased.
    result.sensor.assign(compiled.begin(), compiled.end());
    std::fill_n(result.sensor.begin(), scan, kTerminatorByte);
    result.sensor[0] = static_cast<std::uint8_t>(count);
    std::size_t at = header;
    for (std::size_t k = 0; k < count; ++k) {
        // Each entry holds base plus the table's offset in the section.
        put16(result.sensor, 1 + 2 * k, base + at);
        const auto table = bytesOf(compiled, tables[k]);
        std::copy(table.begin(), table.end(),
                  result.sensor.begin() + static_cast<std::ptrdiff_t>(at));
        at += table.size();
    }
    // The extra entry holds the address just past the last table, so neighbouring entries differ
    // by one table's length.
    put16(result.sensor, 1 + 2 * count, base + at);
    return result;
}

SensorTableImage PlacePlainTables(std::span<const std::uint8_t> compiled, BackendClass backend) {
    SensorTableImage result;
    result.sensor.assign(compiled.begin(), compiled.end());
    const std::vector<std::size_t> runs = plainRuns(compiled);
    // With fewer than two runs, the compiled bytes stay where they are and the result is a
    // success.
    if (runs.size() < 2)
        return result;
    // Table 2 starts right after the first run and ends after its own run, so it carries its
    // terminator with it.
    const std::size_t secondStart = runs[0] + kTerminatorLength;
    const std::size_t secondEnd = runs[1] + kTerminatorLength;
    // Table 2 must start at or before 0xC00 and, with its terminator, fit in the 0x200 bytes
    // between 0xC00 and 0xE00.
    if (secondStart > kPlainSecondTable ||
        secondEnd - secondStart > kPlainThirdTable - kPlainSecondTable)
        return failed(SourceMessage::SensorDataProcessError);
    if (runs.size() == 3) {
        const std::size_t thirdEnd = runs[2] + kTerminatorLength;
        const std::size_t limit = std::min(SensorScanSize(backend), compiled.size());
        if (kPlainThirdTable + (thirdEnd - secondEnd) > limit)
            return failed(SourceMessage::SensorDataProcessError);
        // Table 3 is moved first, so that moving table 2 onto 0xC00 cannot overwrite table 3's
        // bytes while they still sit in their old place.
        moveTable(result.sensor, secondEnd, thirdEnd - secondEnd, kPlainThirdTable);
    }
    moveTable(result.sensor, secondStart, secondEnd - secondStart, kPlainSecondTable);
    return result;
}

SourceStatus BuildSensorDirectory(BurnImage& image, BackendClass backend, std::uint16_t base) {
    SourceSection& sensor = image.section(SectionId::Sensor);
    // The section's current bytes are read as compiled output, so the compiled table must already
    // be there with DefectTableCount set to match it.
    const SensorTableImage built =
        BuildDirectoryForm(sensor.bytes(), backend, base, image.DefectTableCount);
    if (!built.status)
        return built.status;
    // A failure writes nothing; on success, the whole built image replaces the sensor section from
    // offset 0.
    sensor.write(0, built.sensor);
    if (!built.defects.empty())
        image.section(SectionId::Defect).write(0, built.defects);
    return {};
}

} // namespace tindrel
