/*
 * Implements the timing table document's storage and queries. kTableKinds gives each command table
 * kind its byte capacity and slot count, and both the byte stores and the flat text list are laid
 * out from it. Frame-rate lists live in lazily allocated blocks, one per speed, format position
 * and video resolution, addressed by frameRateBlock. Reset clears the layout, and LoadDefaults
 * clears configs and tables and reloads the backend's default ASIC lists. NewDocument runs both in
 * that order, and ClearAsNew also zeroes the list counts. The file ends with the built-in
 * resolution templates and the frame-rate caption.
 */
#include "timing/TimingTableDocument.h"

#include "timing/AsicDefaults.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace tindrel {
namespace {

// Capacity and number of slots of each table kind, in TableKind order.
struct TableKindRow {
    // Bytes per table of the kind; slots is how many tables of it the document holds.
    std::size_t capacity;
    std::size_t slots;
};
// The four sequence kinds hold one table each. Initial and Iq hold 256 tables of 8192 bytes, and
// FrameRate holds 256 of 1024.
constexpr std::array<TableKindRow, kTableKindCount> kTableKinds{{
    {1024, 1},
    {1024, 1},
    {8192, 1},
    {8192, 1},
    {8192, kTablesPerKind},
    {8192, kTablesPerKind},
    {1024, kTablesPerKind},
}};

// Every table lives in a TableBytes block of kLargestTableCapacity bytes, so no kind may claim
// more.
static_assert(std::ranges::all_of(kTableKinds, [](const TableKindRow& row) {
    return row.capacity <= kLargestTableCapacity;
}));

// 2 speeds × 3 format positions × 256 resolutions = 1536 frame-rate blocks.
constexpr std::size_t kFrameRateBlocks = kSpeedCount * kFormatsPerSpeed * kResolutionsPerFormat;

// 4 single-slot kinds plus 3 × 256 = 772 text slots, one per table of every kind.
constexpr std::size_t totalTableSlots() {
    std::size_t total = 0;
    for (const auto& row : kTableKinds)
        total += row.slots;
    return total;
}

constexpr std::array<ResolutionTemplateEntry, 9> kHighYuy2{{{640, 480, 5},
                                                            {352, 288, 5},
                                                            {320, 240, 5},
                                                            {176, 144, 5},
                                                            {160, 120, 5},
                                                            {800, 600, 4},
                                                            {1280, 960, 2},
                                                            {1280, 1024, 2},
                                                            {1600, 1200, 1}}};
constexpr std::array<ResolutionTemplateEntry, 9> kHighMjpg{{{640, 480, 5},
                                                            {352, 288, 5},
                                                            {320, 240, 5},
                                                            {176, 144, 5},
                                                            {160, 120, 5},
                                                            {800, 600, 5},
                                                            {1280, 960, 4},
                                                            {1280, 1024, 4},
                                                            {1600, 1200, 4}}};
constexpr std::array<ResolutionTemplateEntry, 3> kFullYuy2{{{0, 0, 0}, {0, 0, 0}, {320, 240, 1}}};
constexpr std::array<ResolutionTemplateEntry, 8> kFullMjpg{{{640, 480, 5},
                                                            {352, 288, 5},
                                                            {320, 240, 5},
                                                            {176, 144, 5},
                                                            {160, 120, 5},
                                                            {800, 600, 3},
                                                            {1280, 960, 1},
                                                            {1280, 1024, 1}}};

// The frame-rate block of a video resolution.
std::size_t frameRateBlock(Speed s, std::size_t position, std::size_t resolution) {
    // Position and resolution are 1-based; anything outside 1..3 or 1..256 throws rather than
    // reaching another format's block.
    if (position < 1 || position > kFormatsPerSpeed || resolution < 1 ||
        resolution > kResolutionsPerFormat)
        throw std::out_of_range("frame rate slot");
    // For example, Full speed (1), position 2, resolution 3 gives format 1·3+1 = 4 and block
    // 4·256+2 = 1026.
    const std::size_t format = static_cast<std::size_t>(s) * kFormatsPerSpeed + (position - 1);
    return format * kResolutionsPerFormat + (resolution - 1);
}

} // namespace

// Both lookups index kTableKinds by the enum value, so its rows must stay in TableKind order.
std::size_t TableCapacity(TableKind kind) {
    return kTableKinds[static_cast<std::size_t>(kind)].capacity;
}

std::size_t TableSlots(TableKind kind) {
    return kTableKinds[static_cast<std::size_t>(kind)].slots;
}

// Builds one byte store per kind from its row's slots and capacity. It ends with NewDocument, so a
// fresh document already holds the backend's default ASIC lists.
TimingTableDocument::TimingTableDocument(TimingBackend backendValue)
    : backend(backendValue), frameRateStorage_(kFrameRateBlocks, kFrameRatesPerResolution),
      configs_(kConfigCapacity), tableTexts_(totalTableSlots()) {
    tableBytes_.reserve(kTableKinds.size());
    for (const auto& row : kTableKinds)
        tableBytes_.emplace_back(row.slots, row.capacity);
    NewDocument();
}

// Section offsets and lengths restart at 1, not 0. Dropping the frame-rate blocks returns every
// list to its unwritten state.
void TimingTableDocument::Reset() {
    headerVersion = 0;
    sectionsEnd = 0;
    configsEnd = 0;
    speeds.fill(SpeedBlock{});
    frameRateStorage_.clear();
    sectionOffset.fill(1);
    sectionLength.fill(1);
}

// Both ASIC lists are zeroed before the defaults are copied in, so entries past a default list
// stay empty. Each default list must fit the 100-entry AsicList. Calling this again after changing
// backend loads that backend's lists.
void TimingTableDocument::LoadDefaults() {
    inheritFromVga = false;
    asicResetRequested = false;
    configInherited.fill(0);
    configIsHighSpeed.fill(0);
    std::fill(configs_.begin(), configs_.end(), ConfigRecord{});
    for (auto& text : tableTexts_)
        text.clear();
    for (auto& bytes : tableBytes_)
        bytes.clear();
    asicStart.fill(AsicRegisterWrite{});
    asicStop.fill(AsicRegisterWrite{});
    std::ranges::copy(DefaultAsicStartList(backend), asicStart.begin());
    std::ranges::copy(DefaultAsicStopList(backend), asicStop.begin());
}

void TimingTableDocument::NewDocument() {
    Reset();
    LoadDefaults();
}

// NewDocument leaves the four list counts as they were; the editor's New also empties those lists.
void TimingTableDocument::ClearAsNew() {
    NewDocument();
    configCount = 0;
    initialTableCount = 0;
    frameRateTableCount = 0;
    iqTableCount = 0;
}

// This overload goes through write and may allocate the block; readers should use the const
// overload to avoid that.
std::span<FrameRateEntry> TimingTableDocument::frameRateSlots(Speed s, std::size_t position,
                                                              std::size_t resolution) {
    return frameRateStorage_.write(frameRateBlock(s, position, resolution));
}

std::span<const FrameRateEntry> TimingTableDocument::frameRateSlots(Speed s, std::size_t position,
                                                                    std::size_t resolution) const {
    return frameRateStorage_.read(frameRateBlock(s, position, resolution));
}

// Takes the count from frameRateCount. A resolution of 0 wraps resolution - 1, and .at then
// throws.
std::span<const FrameRateEntry> TimingTableDocument::frameRates(Speed s, std::size_t position,
                                                                std::size_t resolution) const {
    const auto count = format(s, position).frameRateCount.at(resolution - 1);
    return frameRateSlots(s, position, resolution).first(count);
}

// Video resolutions 1..videoCount are scanned first, then the stills. Config 0 and repeats are
// skipped, so the result keeps first-appearance order.
std::vector<std::uint8_t> TimingTableDocument::configsOfFormat(Speed s,
                                                               std::size_t position) const {
    std::vector<std::uint8_t> numbers;
    auto add = [&](std::uint8_t number) {
        if (number != 0 && std::ranges::find(numbers, number) == numbers.end())
            numbers.push_back(number);
    };
    const FormatBlock& block = format(s, position);
    for (std::size_t r = 1; r <= block.videoCount; ++r)
        for (const auto& entry : frameRates(s, position, r))
            add(entry.config);
    for (std::size_t k = 0; k < block.stillCount; ++k)
        add(block.stillConfig[k]);
    return numbers;
}

// Empty when the resolution has no frame rates or its first frame rate names config 0.
std::optional<std::pair<std::uint16_t, std::uint16_t>>
TimingTableDocument::resolutionSize(Speed s, std::size_t position, std::size_t resolution) const {
    const auto rates = frameRates(s, position, resolution);
    if (rates.empty() || rates.front().config == 0)
        return std::nullopt;
    const ConfigRecord& record = config(rates.front().config);
    return std::pair{record.outputWidth, record.outputHeight};
}

// The sequence kinds always count as one table.
std::size_t TimingTableDocument::tableCount(TableKind kind) const {
    switch (kind) {
    case TableKind::Initial:
        return initialTableCount;
    case TableKind::FrameRate:
        return frameRateTableCount;
    case TableKind::Iq:
        return iqTableCount;
    default:
        return 1;
    }
}

// Adds the slots of every earlier kind. For example, Iq index 7 gives 1+1+1+1+256+7 = 267.
std::size_t TimingTableDocument::textSlot(TableKind kind, std::size_t index) const {
    if (index >= TableSlots(kind))
        throw std::out_of_range("command table index");
    for (std::size_t k = 0; k < static_cast<std::size_t>(kind); ++k)
        index += kTableKinds[k].slots;
    return index;
}

// The text comes from the flat list by global slot; the bytes come from the kind's own store by
// the local index.
CommandTableRef TimingTableDocument::table(TableKind kind, std::size_t index) {
    const std::size_t text = textSlot(kind, index);
    return {tableTexts_[text], tableBytes_[static_cast<std::size_t>(kind)].write(index)};
}

ConstCommandTableRef TimingTableDocument::table(TableKind kind, std::size_t index) const {
    const std::size_t text = textSlot(kind, index);
    return {tableTexts_[text], tableBytes_[static_cast<std::size_t>(kind)].read(index)};
}

// RAW gets an empty template. At Full speed any type other than MJPG gets kFullYuy2.
ResolutionTemplate ResolutionTemplateFor(Speed s, FormatType type) {
    if (type == FormatType::Raw)
        return {};
    const bool mjpg = type == FormatType::Mjpg;
    if (s == Speed::High)
        return mjpg ? ResolutionTemplate(kHighMjpg) : ResolutionTemplate(kHighYuy2);
    return mjpg ? ResolutionTemplate(kFullMjpg) : ResolutionTemplate(kFullYuy2);
}

// The interval counts 256 × 100 ns units. For example, interval 1302 gives 10,000,000 / 333,312 ≈
// 30.0, shown as "30.0 fps (n)". An interval of 0 shows 0.0 instead of dividing by zero.
std::string FrameRateCaption(const FrameRateEntry& entry) {
    const double fps = entry.interval == 0 ? 0.0 : 10000000.0 / (entry.interval * 256.0);
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.1f fps (%d)", fps, entry.config);
    return buffer.data();
}

} // namespace tindrel
