#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tindrel {

// One field of the parameter block: count values of width bytes each, big-endian, one after
// another. Offsets are from the start of the block, or of the record for the record tables.
struct ParameterField {
    std::uint16_t offset;
    std::uint8_t width;
    std::uint8_t count;
    std::string_view name;

    std::size_t size() const { return std::size_t{width} * count; }
    std::size_t end() const { return offset + size(); }
};

// A group of fields and the byte range [begin, end) it occupies.
struct FieldTable {
    std::string_view name;
    std::uint16_t begin;
    std::uint16_t end;
    std::span<const ParameterField> fields;
};

// Fixed layout: device capabilities without bytes 0x22..0x33, whose meaning depends on the series.
extern const FieldTable kFixedDeviceCapabilities;
// Bytes 0x22..0x2B of a "74" series block (0x2C..0x33 untouched).
extern const FieldTable kSeries74StringOffsets;
// Bytes 0x22..0x33 of every other block.
extern const FieldTable kAudioControlFields;
extern const FieldTable kVideoControlInfo;
extern const FieldTable kVideoControlParameters1;
extern const FieldTable kVideoControlParameters2;
// Fixed694 and Fixed471 only.
extern const FieldTable kDescriptorParameters;

// The 32-byte driver parameters record, at 0x400 in the fixed layout.
extern const FieldTable kDriverParameters;
inline constexpr std::uint16_t kFixedDriverParametersOffset = 0x400;

// Compact layout: the header before the strings.
extern const FieldTable kCompactHeader;
// The two CompactAe records; byte 0 of each is its length.
extern const FieldTable kFirstAeRecord;
extern const FieldTable kSecondAeRecord;
// The 118-byte video control data of CompactVideo on serial flash.
extern const FieldTable kCompactVideoControlData;

// A string area of the fixed layout: the descriptor from its start, 0xFF pairs to its end.
struct StringArea {
    int index;
    std::uint16_t offset;
    std::uint16_t size;
};

// Strings 0 to 5; String 4's area reaches 0x1BF, String 5 (written after it) covers its tail.
extern const std::span<const StringArea> kFixedStringAreas;

} // namespace tindrel
