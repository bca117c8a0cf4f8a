#pragma once

#include "device/Backend.h"
#include "image/BurnImage.h"
#include "sources/SourceStatus.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tindrel {

// One compiled command table in the sensor section: where it starts and its length without the
// FF FF FF FF that ends it.
struct CompiledTable {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The tables of compiled bytes: the fourth 0xFF of a run ends a table (a fifth does not end
// another; it is the first byte of the next table). Bytes behind the last end belong to no table.
std::vector<CompiledTable> FindCompiledTables(std::span<const std::uint8_t> compiled);

// The part of the sensor section the directory form (and the plain tables) must fit: 0x7800 for
// Fixed694 and Fixed471, 0x6000 for Fixed583, 0x2000 for the others.
std::size_t SensorScanSize(BackendClass backend);

// The storage address of the sensor table on the fixed backends (the directory's base).
std::uint16_t SensorTableAddress(BackendClass backend);

struct SensorTableImage {
    SourceStatus status;
    // The sensor section's new content, as long as the compiled bytes given.
    std::vector<std::uint8_t> sensor;
    // The defect section's new content; empty when the text has no defect tables.
    std::vector<std::uint8_t> defects;
};

// The directory form of the compiled tables: all but the last defectTableCount tables form the
// directory (count, absolute big-endian addresses from base, tables without terminators) over
// the first SensorScanSize bytes; the last ones form the defect section. Fails, changing
// nothing, when the count promises more tables than there are, the directory does not fit the
// scan size or its 16-bit addresses, or the defect tables do not lay out.
SensorTableImage BuildDirectoryForm(std::span<const std::uint8_t> compiled, BackendClass backend,
                                    std::uint16_t base, int defectTableCount);

// The plain form: where the first three runs of four 0xFF (overlapping runs count again) start
// at 0 .. 0x1FFB, they end tables 1, 2 and 3; table 3 moves to 0xE00 and table 2 to 0xC00,
// and the bytes they leave become 0xFF. Fails when table 1 reaches 0xC00, table 2 is longer
// than its 0x200 bytes or table 3 would pass the scan size, as a move would overwrite a table.
SensorTableImage PlacePlainTables(std::span<const std::uint8_t> compiled, BackendClass backend);

// Rewrites the compiled tables in SensorSection into the directory form, with the DefectSection
// when DefectTableCount is above 0; on failure both sections stay as they were.
SourceStatus BuildSensorDirectory(BurnImage& image, BackendClass backend, std::uint16_t base);

} // namespace tindrel
