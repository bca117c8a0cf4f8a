#pragma once

#include "timing/LazyBlocks.h"
#include "timing/TimingBackend.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tindrel {

inline constexpr std::size_t kSpeedCount = 2;
inline constexpr std::size_t kFormatsPerSpeed = 3;
inline constexpr std::size_t kResolutionsPerFormat = 256;
inline constexpr std::size_t kFrameRatesPerResolution = 256;
inline constexpr std::size_t kConfigCapacity = 256;
inline constexpr std::size_t kTablesPerKind = 256;
inline constexpr std::size_t kAsicListCapacity = 100;
inline constexpr std::size_t kXuCapacity = 10;
inline constexpr std::size_t kSectionCount = 12;
inline constexpr std::size_t kCompositeCapacity = 2;
// The largest command table, in bytes.
inline constexpr std::size_t kLargestTableCapacity = 8192;

// Table numbers 0xFE and 0xFF in a config both mean "no table"; the editors write 0xFE.
inline constexpr std::uint8_t kNoTable = 0xFE;
inline constexpr std::uint8_t kNoTableAlt = 0xFF;
inline constexpr std::uint16_t kCurrentHeaderVersion = 0x0100;

enum class Speed : std::uint8_t { High = 0, Full = 1 };
enum class FormatType : std::uint8_t { Yuy2 = 0, Mjpg = 1, Raw = 2 };

struct FrameRateEntry {
    std::uint16_t interval = 0; // frame interval in units of 256 x 100 ns
    std::uint8_t config = 0;    // config number, 0 for none
    bool operator==(const FrameRateEntry&) const = default;
};

struct FormatBlock {
    std::uint8_t videoCount = 0;
    std::uint8_t stillCount = 0;
    std::array<std::uint8_t, kResolutionsPerFormat> frameRateCount{};
    std::array<std::uint8_t, kResolutionsPerFormat> stillConfig{};
    bool operator==(const FormatBlock&) const = default;
};

struct SpeedBlock {
    std::uint8_t formatCount = 0;
    // Per format type (YUY2, MJPG, RAW): its format position 1..3, or 0 when absent.
    std::array<std::uint8_t, kFormatsPerSpeed> formatIndexOf{};
    std::array<FormatBlock, kFormatsPerSpeed> formats{}; // by format position - 1
    bool operator==(const SpeedBlock&) const = default;
};

struct ConfigRecord {
    std::uint8_t formatIndex = 0;
    std::uint8_t resolutionIndex = 0;
    std::uint16_t frameInterval = 0;
    std::uint16_t outputWidth = 0;
    std::uint16_t outputHeight = 0;
    std::uint16_t outputHStart = 0;
    std::uint16_t outputVStart = 0;
    std::uint16_t inputWidth = 0;
    std::uint16_t inputHeight = 0;
    std::uint16_t inputHStart = 0;
    std::uint16_t inputVStart = 0;
    std::uint8_t initialTable = 0;
    std::uint8_t frameRateTable = 0;
    std::uint8_t scaling = 0;
    std::uint32_t pck = 0;
    std::uint16_t pckPerLine = 0;
    std::uint16_t payloadSizeHs = 0;
    std::uint16_t payloadSizeFs = 0;
    std::uint32_t frameSizeHs = 0;
    std::uint32_t frameSizeFs = 0;
    std::uint8_t iqTable = 0;
    std::array<std::uint8_t, 22> reserved{};
    bool operator==(const ConfigRecord&) const = default;
};

struct AsicRegisterWrite {
    std::uint8_t addressHigh = 0;
    std::uint8_t addressLow = 0;
    std::uint8_t mask = 0;
    std::uint8_t value = 0;
    bool operator==(const AsicRegisterWrite&) const = default;
};

using AsicList = std::array<AsicRegisterWrite, kAsicListCapacity>;

struct XuGuid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
    bool operator==(const XuGuid&) const = default;
};

struct XuUnit {
    XuGuid guid;
    std::uint16_t controls = 0; // bits 0..9: the ten controls
    bool operator==(const XuUnit&) const = default;
};

struct XuInfo {
    std::uint8_t count = 0;
    std::array<XuUnit, kXuCapacity> units{};
    bool operator==(const XuInfo&) const = default;
};

// The timing tables of a file that holds more than one (backend 3).
struct CompositeTableSet {
    std::size_t count = 1;
    std::array<std::size_t, kCompositeCapacity> firstTableNumber{1, 0};
    std::array<std::size_t, kCompositeCapacity> tableSize{};
    std::string headerText;
    std::array<std::string, kCompositeCapacity> texts;
    std::size_t current = 0;
    bool operator==(const CompositeTableSet&) const = default;
};

struct ResolutionTemplateEntry {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t frameRates = 0;
};
using ResolutionTemplate = std::span<const ResolutionTemplateEntry>;

// Kinds of command table, numbered as the table validation numbers them.
enum class TableKind : std::uint8_t {
    SensorPowerControl = 0,
    PowerDownSequence = 1,
    CommonHead = 2,
    CommonTail = 3,
    Initial = 4,
    Iq = 5,
    FrameRate = 6,
};
inline constexpr std::size_t kTableKindCount = 7;

std::size_t TableCapacity(TableKind kind);
// How many tables of the kind the document holds: 1 for the sequence tables, 256 for the others.
std::size_t TableSlots(TableKind kind);

// A command table: its text and its compiled bytes (a view into the document's byte storage).
struct CommandTableRef {
    std::string& text;
    std::span<std::uint8_t> bytes;
};
struct ConstCommandTableRef {
    const std::string& text;
    std::span<const std::uint8_t> bytes;
};

// The one timing table model. Every capacity is there from construction. The frame-rate slots
// and the command table bytes, nearly all of its size, take memory per resolution and per table
// on the first write access only, and read zero until then: an empty document costs next to
// nothing to make, copy or clear.
class TimingTableDocument {
public:
    explicit TimingTableDocument(TimingBackend backend = TimingBackend::None);

    TimingBackend backend;
    std::uint16_t headerVersion = 0;
    std::uint16_t sectionsEnd = 0;
    std::uint16_t configsEnd = 0;
    std::array<SpeedBlock, kSpeedCount> speeds{};
    std::array<std::uint32_t, kSectionCount> sectionLength{};
    std::array<std::uint16_t, kSectionCount> sectionOffset{};
    std::array<std::uint8_t, kConfigCapacity> configIsHighSpeed{};
    std::array<std::uint8_t, kConfigCapacity> configInherited{};
    bool inheritFromVga = false;
    // Set by the file reader when it announced that the ASIC settings will be cleared.
    bool asicResetRequested = false;
    AsicList asicStart{};
    AsicList asicStop{};
    std::size_t configCount = 0;
    std::size_t initialTableCount = 0;
    std::size_t frameRateTableCount = 0;
    std::size_t iqTableCount = 0;
    XuInfo xu;
    CompositeTableSet composite;

    void Reset();
    void LoadDefaults();
    void NewDocument();
    // The editor's "New": a new document with empty config and table lists.
    void ClearAsNew();

    // Config n (1..256).
    ConfigRecord& config(std::size_t number) { return configs_.at(number - 1); }
    const ConfigRecord& config(std::size_t number) const { return configs_.at(number - 1); }

    SpeedBlock& speed(Speed s) { return speeds[static_cast<std::size_t>(s)]; }
    const SpeedBlock& speed(Speed s) const { return speeds[static_cast<std::size_t>(s)]; }
    FormatBlock& format(Speed s, std::size_t position) { return speed(s).formats.at(position - 1); }
    const FormatBlock& format(Speed s, std::size_t position) const {
        return speed(s).formats.at(position - 1);
    }

    // All 256 frame-rate slots of video resolution `resolution` (1-based) of a format position.
    std::span<FrameRateEntry> frameRateSlots(Speed s, std::size_t position, std::size_t resolution);
    std::span<const FrameRateEntry> frameRateSlots(Speed s, std::size_t position,
                                                   std::size_t resolution) const;
    // The frame rates in use (frameRateCount of them).
    std::span<const FrameRateEntry> frameRates(Speed s, std::size_t position,
                                               std::size_t resolution) const;
    // Config numbers named by a format position's frame rates and stills, in order, each once.
    std::vector<std::uint8_t> configsOfFormat(Speed s, std::size_t position) const;
    // Width and height of a video resolution: those of the config of its first frame rate.
    std::optional<std::pair<std::uint16_t, std::uint16_t>>
    resolutionSize(Speed s, std::size_t position, std::size_t resolution) const;
    std::size_t tableCount(TableKind kind) const;

    // Table `index` (0-based) of a kind.
    CommandTableRef table(TableKind kind, std::size_t index = 0);
    ConstCommandTableRef table(TableKind kind, std::size_t index = 0) const;

    bool operator==(const TimingTableDocument&) const = default;

private:
    using TableBytes = LazyBlocks<std::uint8_t, kLargestTableCapacity>;
    // The index of table `index` of a kind among all the texts.
    std::size_t textSlot(TableKind kind, std::size_t index) const;

    // One block per video resolution of each format position of each speed.
    LazyBlocks<FrameRateEntry, kFrameRatesPerResolution> frameRateStorage_;
    std::vector<ConfigRecord> configs_;
    // One store per table kind, in TableKind order.
    std::vector<TableBytes> tableBytes_;
    std::vector<std::string> tableTexts_;
};

// The built-in resolution list a new document offers for a speed and format type (none for RAW).
ResolutionTemplate ResolutionTemplateFor(Speed s, FormatType type);

// "%.1f fps (%d)": the frame rate shown for a frame-rate entry.
std::string FrameRateCaption(const FrameRateEntry& entry);

} // namespace tindrel
