/*
 * Edits the tree a timing table document presents: for each speed, formats hold video resolutions
 * with their frame rates and stills, and every leaf names a config by a one-byte, 1-based number.
 * The edits keep the configs numbered in tree order (High speed before Full, formats in position
 * order, all video resolutions' frame rates before the stills). InsertConfig and ReleaseConfig
 * shift both the config records and every reference to them, so a new leaf's number comes from
 * LastConfigBefore and Renumber restores the order after a reorder. Config speed flags are
 * recomputed from the references by RecomputeConfigSpeeds, which BuildNewDocument calls last.
 */
#include "timing/TreeEdits.h"

#include "timing/Derive.h"
#include "timing/TimingMessages.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace tindrel {
namespace {

// Config numbers are stored in one byte: 255 is the highest a place can name.
constexpr std::size_t kMaxConfigNumber = 255;
// Frame rate, video resolution and still counts are stored in one byte, so 255 is the most an add
// accepts.
constexpr std::size_t kMaxCount = 255;

// Video resolutions and stills per format of a new document, by preset; BuildNewDocument reads it
// with at(), so a preset out of range throws before the document is cleared.
constexpr std::array<std::size_t, kResolutionPresetCount> kPresetResolutions{5, 7, 9};

// The frame rates of a new resolution with n of them (1..5), as intervals.
constexpr std::array<std::uint16_t, 5> kNewFrameRates{0x516, 0x7A1, 0xA2C, 0xF42, 0x1E84};
// Used for a count of 2 in place of the last two entries of the list above.
constexpr std::array<std::uint16_t, 2> kTwoFrameRates{0x10F4, 0x1E84};

struct Size {
    std::uint16_t width;
    std::uint16_t height;
};
// Stills of a new document, the largest first; a document with n stills takes the last n.
constexpr std::array<Size, 9> kStillSizes{{{1600, 1200},
                                           {1280, 1024},
                                           {1280, 960},
                                           {800, 600},
                                           {640, 480},
                                           {352, 288},
                                           {320, 240},
                                           {176, 144},
                                           {160, 120}}};
// The one still a Full speed YUY2 format gets in a new document.
constexpr Size kSingleStill{320, 240};

// The template entry (1-based) whose frame-rate count a new video resolution takes, by area.
struct AreaEntry {
    std::uint32_t area;
    std::size_t entry;
};
constexpr std::array<AreaEntry, 8> kAreaEntries{{{640 * 480, 1},
                                                 {352 * 288, 2},
                                                 {320 * 240, 3},
                                                 {176 * 144, 4},
                                                 {800 * 600, 6},
                                                 {1280 * 960, 7},
                                                 {1280 * 1024, 8},
                                                 {1600 * 1200, 9}}};
// Used for an area that is not in the table above; FrameRateCountFor falls back to
// kDefaultFrameRateCount when that entry, or the template, gives no count.
constexpr std::size_t kOtherAreaEntry = 5;
constexpr std::uint8_t kDefaultFrameRateCount = 5;

// A count of 2 takes kTwoFrameRates; any other is clamped to 1..5 and takes that many from the end
// of kNewFrameRates, e.g. 3 gives {0xA2C, 0xF42, 0x1E84}, 0 gives {0x1E84} and 9 all five, so the
// intervals come out ascending as AddFrameRate's search expects.
std::vector<std::uint16_t> NewFrameRates(std::size_t count) {
    if (count == 2)
        return {kTwoFrameRates.begin(), kTwoFrameRates.end()};
    count = std::clamp<std::size_t>(count, 1, kNewFrameRates.size());
    return {kNewFrameRates.end() - static_cast<std::ptrdiff_t>(count), kNewFrameRates.end()};
}

// Visits every config reference in tree order, by reference so the visitor can rewrite it: High
// then Full speed, each format's counted frame rate slots per video resolution, then its stills.
// Zero references are visited too, so visitors must skip them.
template <typename Visit> void ForEachReference(TimingTableDocument& document, Visit visit) {
    for (Speed speed : {Speed::High, Speed::Full}) {
        for (std::size_t p = 1; p <= kFormatsPerSpeed; ++p) {
            FormatBlock& block = document.format(speed, p);
            for (std::size_t r = 1; r <= block.videoCount; ++r) {
                auto slots = document.frameRateSlots(speed, p, r);
                for (std::size_t k = 0; k < block.frameRateCount[r - 1]; ++k)
                    visit(slots[k].config, speed);
            }
            for (std::size_t k = 0; k < block.stillCount; ++k)
                visit(block.stillConfig[k], speed);
        }
    }
}

bool IsReferenced(TimingTableDocument& document, std::size_t number) {
    bool found = false;
    ForEachReference(document, [&](std::uint8_t& config, Speed) { found |= config == number; });
    return found;
}

// Copies the record and both per-config flags; the source keeps its values until the caller
// overwrites them.
void MoveConfig(TimingTableDocument& document, std::size_t from, std::size_t to) {
    document.config(to) = document.config(from);
    document.configInherited[to - 1] = document.configInherited[from - 1];
    document.configIsHighSpeed[to - 1] = document.configIsHighSpeed[from - 1];
}

// Puts a config at `number`; configs from there on and every reference to them move up by one.
void InsertConfig(TimingTableDocument& document, std::size_t number, const ConfigRecord& record) {
    ForEachReference(document, [&](std::uint8_t& config, Speed) {
        if (config >= number)
            ++config;
    });
    for (std::size_t k = document.configCount; k >= number; --k)
        MoveConfig(document, k, k + 1);
    document.config(number) = record;
    document.configInherited[number - 1] = 0;
    ++document.configCount;
}

// Removes a config that no place names any more; later configs move down by one.
bool ReleaseConfig(TimingTableDocument& document, std::size_t number) {
    if (number == 0 || number > document.configCount || IsReferenced(document, number))
        return false;
    ForEachReference(document, [&](std::uint8_t& config, Speed) {
        if (config > number)
            --config;
    });
    for (std::size_t k = number; k < document.configCount; ++k)
        MoveConfig(document, k + 1, k);
    document.config(document.configCount) = ConfigRecord{};
    document.configInherited[document.configCount - 1] = 0;
    document.configIsHighSpeed[document.configCount - 1] = 0;
    --document.configCount;
    return true;
}

// Releases from the highest number down, so a release never shifts a lower number still waiting in
// the list; numbers that are 0 or still named are skipped by ReleaseConfig.
void ReleaseConfigs(TimingTableDocument& document, std::vector<std::size_t> numbers) {
    std::ranges::sort(numbers, std::greater<>());
    for (std::size_t number : numbers)
        ReleaseConfig(document, number);
}

// Gives the configs named in `order` the same numbers sorted ascending, in that order.
void Renumber(TimingTableDocument& document, const std::vector<std::uint8_t*>& order) {
    std::vector<std::uint8_t> numbers;
    for (const std::uint8_t* reference : order)
        numbers.push_back(*reference);
    std::vector<std::uint8_t> sorted = numbers;
    std::ranges::sort(sorted);
    if (std::ranges::adjacent_find(sorted) != sorted.end() ||
        std::ranges::find(sorted, 0) != sorted.end())
        return;
    struct Saved {
        ConfigRecord record;
        std::uint8_t inherited;
        std::uint8_t highSpeed;
    };
    std::vector<Saved> saved;
    for (std::uint8_t number : numbers)
        saved.push_back({document.config(number), document.configInherited[number - 1],
                         document.configIsHighSpeed[number - 1]});
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::uint8_t target = sorted[k];
        document.config(target) = saved[k].record;
        document.configInherited[target - 1] = saved[k].inherited;
        document.configIsHighSpeed[target - 1] = saved[k].highSpeed;
        *order[k] = target;
    }
}

// The highest config number named before a place in tree order: earlier formats, then in the
// format the frame rates of the first `videosBefore` resolutions and the first `stillsBefore`
// stills.
std::size_t LastConfigBefore(TimingTableDocument& document, const TreePlace& format,
                             std::size_t videosBefore, std::size_t stillsBefore) {
    std::size_t last = 0;
    for (Speed speed : {Speed::High, Speed::Full}) {
        for (std::size_t p = 1; p <= kFormatsPerSpeed; ++p) {
            const bool here = speed == format.speed && p == format.position;
            const FormatBlock& block = document.format(speed, p);
            const std::size_t videos = here ? videosBefore : block.videoCount;
            const std::size_t stills = here ? stillsBefore : block.stillCount;
            for (std::size_t r = 1; r <= videos; ++r)
                for (const FrameRateEntry& entry : document.frameRates(speed, p, r))
                    last = std::max<std::size_t>(last, entry.config);
            for (std::size_t k = 0; k < stills; ++k)
                last = std::max<std::size_t>(last, block.stillConfig[k]);
            if (here)
                return last;
        }
    }
    return last;
}

// With 250 configs, adding 5 fits (255) while adding 6 reports TimingTableFull and fails.
bool RoomFor(const TimingTableDocument& document, std::size_t configs, MessageSink& sink) {
    if (document.configCount + configs <= kMaxConfigNumber)
        return true;
    sink.message(MessageOf(TimingMessage::TimingTableFull));
    return false;
}

// A config the editor creates; its frame size for its own speed is derived from its output.
ConfigRecord NewConfig(const TimingTableDocument& document, const TreePlace& format,
                       std::size_t resolution, std::uint16_t interval, Size output,
                       MessageSink& sink) {
    const std::size_t position = format.position;
    ConfigRecord record;
    record.formatIndex = static_cast<std::uint8_t>(position);
    record.resolutionIndex = static_cast<std::uint8_t>(resolution);
    record.frameInterval = interval;
    record.outputWidth = output.width;
    record.outputHeight = output.height;
    // The input frame is 640x480 when the output is at most 640 wide or at most 480 high, else the
    // output size: 800x600 keeps 800x600, while 1280x480 takes 640x480.
    const bool small = output.width <= 640 || output.height <= 480;
    record.inputWidth = small ? 640 : output.width;
    record.inputHeight = small ? 480 : output.height;
    record.initialTable = kNoTable;
    record.frameRateTable = kNoTable;
    record.iqTable = kNoTable;
    if (const auto start =
            DeriveWindowStart(document.backend, record.outputWidth, record.outputHeight,
                              record.inputWidth, record.inputHeight, sink)) {
        record.outputHStart = start->outputHStart;
        record.outputVStart = start->outputVStart;
        record.scaling = start->scaling;
    }
    const FormatType type =
        FormatTypeAt(document, format.speed, format.position).value_or(FormatType::Raw);
    const std::uint32_t frameSize =
        DeriveFrameSize(format.speed, type, output.width, output.height);
    (format.speed == Speed::High ? record.frameSizeHs : record.frameSizeFs) = frameSize;
    return record;
}

// Sets the resolutionIndex of the configs of the video resolutions or stills from `from` on.
void RenumberResolutionIndex(TimingTableDocument& document, Speed speed, std::size_t position,
                             bool stills, std::size_t from) {
    const FormatBlock& block = document.format(speed, position);
    if (stills) {
        for (std::size_t k = from; k <= block.stillCount; ++k)
            if (block.stillConfig[k - 1] != 0)
                document.config(block.stillConfig[k - 1]).resolutionIndex =
                    static_cast<std::uint8_t>(k);
        return;
    }
    for (std::size_t r = from; r <= block.videoCount; ++r)
        for (const FrameRateEntry& entry : document.frameRates(speed, position, r))
            if (entry.config != 0)
                document.config(entry.config).resolutionIndex = static_cast<std::uint8_t>(r);
}

// Opens an empty video resolution slot at r (1-based), moving the later ones down.
void OpenResolutionSlot(TimingTableDocument& document, Speed speed, std::size_t position,
                        std::size_t r) {
    FormatBlock& block = document.format(speed, position);
    for (std::size_t k = block.videoCount; k >= r; --k) {
        auto from = document.frameRateSlots(speed, position, k);
        auto to = document.frameRateSlots(speed, position, k + 1);
        std::ranges::copy(from, to.begin());
        block.frameRateCount[k] = block.frameRateCount[k - 1];
    }
    std::ranges::fill(document.frameRateSlots(speed, position, r), FrameRateEntry{});
    block.frameRateCount[r - 1] = 0;
    ++block.videoCount;
}

// Needs 1 <= r <= videoCount; later slots move up by one and the freed last slot is cleared. The
// configs of slot r are not released here.
void CloseResolutionSlot(TimingTableDocument& document, Speed speed, std::size_t position,
                         std::size_t r) {
    FormatBlock& block = document.format(speed, position);
    for (std::size_t k = r; k < block.videoCount; ++k) {
        auto from = document.frameRateSlots(speed, position, k + 1);
        std::ranges::copy(from, document.frameRateSlots(speed, position, k).begin());
        block.frameRateCount[k - 1] = block.frameRateCount[k];
    }
    std::ranges::fill(document.frameRateSlots(speed, position, block.videoCount), FrameRateEntry{});
    block.frameRateCount[block.videoCount - 1] = 0;
    --block.videoCount;
}

// A still k takes the last, and so largest, interval of video resolution k; 0 when there is no
// such resolution or it has no frame rates.
std::uint16_t StillInterval(const TimingTableDocument& document, Speed speed, std::size_t position,
                            std::size_t still) {
    const FormatBlock& block = document.format(speed, position);
    if (still == 0 || still > block.videoCount)
        return 0;
    const auto rates = document.frameRates(speed, position, still);
    return rates.empty() ? 0 : rates.back().interval;
}

// Adds a video resolution with the given frame rates at slot r, its configs in tree order.
void PlaceVideoResolution(TimingTableDocument& document, const TreePlace& format, std::size_t r,
                          Size size, const std::vector<std::uint16_t>& intervals,
                          MessageSink& sink) {
    OpenResolutionSlot(document, format.speed, format.position, r);
    RenumberResolutionIndex(document, format.speed, format.position, false, r + 1);
    std::size_t number = LastConfigBefore(document, format, r - 1, 0) + 1;
    auto slots = document.frameRateSlots(format.speed, format.position, r);
    for (std::size_t k = 0; k < intervals.size(); ++k, ++number) {
        InsertConfig(document, number, NewConfig(document, format, r, intervals[k], size, sink));
        slots[k] = {intervals[k], static_cast<std::uint8_t>(number)};
        document.format(format.speed, format.position).frameRateCount[r - 1] =
            static_cast<std::uint8_t>(k + 1);
    }
}

void PlaceStill(TimingTableDocument& document, const TreePlace& format, std::size_t k, Size size,
                MessageSink& sink) {
    FormatBlock& block = document.format(format.speed, format.position);
    // Shifts stills k and later up one slot from the top down; needs k >= 1 and a free still slot.
    for (std::size_t j = block.stillCount; j >= k; --j)
        block.stillConfig[j] = block.stillConfig[j - 1];
    // The opened slot holds 0 while the config is inserted, so InsertConfig does not bump the
    // stale copy and the renumbering below starts after it.
    block.stillConfig[k - 1] = 0;
    ++block.stillCount;
    RenumberResolutionIndex(document, format.speed, format.position, true, k + 1);
    const std::size_t number = LastConfigBefore(document, format, block.videoCount, k - 1) + 1;
    InsertConfig(document, number,
                 NewConfig(document, format, k,
                           StillInterval(document, format.speed, format.position, k), size, sink));
    block.stillConfig[k - 1] = static_cast<std::uint8_t>(number);
}

// Example: 640x480 takes template entry 1's count. Only positions 1 and 2 consult a template (2
// the MJPG one, else YUY2); later positions, areas past the template or a zero count give
// kDefaultFrameRateCount.
std::size_t FrameRateCountFor(const TreePlace& format, Size size) {
    const std::uint32_t area = static_cast<std::uint32_t>(size.width) * size.height;
    const auto* row = std::ranges::find(kAreaEntries, area, &AreaEntry::area);
    const std::size_t entry = row != kAreaEntries.end() ? row->entry : kOtherAreaEntry;
    const FormatType listType = format.position == 2 ? FormatType::Mjpg : FormatType::Yuy2;
    const ResolutionTemplate list =
        format.position <= 2 ? ResolutionTemplateFor(format.speed, listType) : ResolutionTemplate{};
    const std::uint8_t count = entry <= list.size() ? list[entry - 1].frameRates : 0;
    return count == 0 ? kDefaultFrameRateCount : count;
}

// Resolutions up to 640 wide from the largest down, then the wider ones from the smallest up.
bool ComesBefore(Size a, Size b) {
    const auto area = [](Size s) { return static_cast<std::uint32_t>(s.width) * s.height; };
    const bool aNarrow = a.width <= 640;
    const bool bNarrow = b.width <= 640;
    if (aNarrow != bNarrow)
        return aNarrow;
    return aNarrow ? area(a) > area(b) : area(a) < area(b);
}

// A 0 or out-of-range number gives 0x0, which AddStill treats as smaller than any new still.
Size SizeOfConfig(const TimingTableDocument& document, std::size_t number) {
    if (number == 0 || number > kConfigCapacity)
        return {0, 0};
    const ConfigRecord& record = document.config(number);
    return {record.outputWidth, record.outputHeight};
}

} // namespace

// formatIndexOf maps a type index to its position, so the type is the index holding `position`;
// position 0 marks an absent type and never matches.
std::optional<FormatType> FormatTypeAt(const TimingTableDocument& document, Speed speed,
                                       std::size_t position) {
    const SpeedBlock& block = document.speed(speed);
    for (std::size_t t = 0; t < kFormatsPerSpeed; ++t)
        if (block.formatIndexOf[t] == position && position != 0)
            return static_cast<FormatType>(t);
    return std::nullopt;
}

// Divides 10,000,000 by the rate to get 100 ns units per frame, then by 256, truncating both: 30
// fps gives 333333, then 1302.
std::uint16_t IntervalOfFrameRate(double framesPerSecond) {
    const auto hundredNs = static_cast<std::uint32_t>(10000000.0 / framesPerSecond);
    return static_cast<std::uint16_t>(hundredNs >> 8);
}

// Both speeds get the same type-to-position map, and positions 1..formats are filled, so the
// nonzero positions are expected to be 1..formats. Resolutions are appended in template order with
// their template frame-rate counts; stills take the last `count` sizes of kStillSizes, e.g. count
// 5 gives 640x480 down to 160x120.
void BuildNewDocument(TimingTableDocument& document,
                      const std::array<std::uint8_t, kFormatsPerSpeed>& positionOfType,
                      std::size_t preset, MessageSink& sink) {
    const std::size_t resolutions = kPresetResolutions.at(preset);
    document.ClearAsNew();
    const auto formats = static_cast<std::uint8_t>(
        std::ranges::count_if(positionOfType, [](std::uint8_t p) { return p != 0; }));
    for (Speed speed : {Speed::High, Speed::Full}) {
        document.speed(speed).formatCount = formats;
        document.speed(speed).formatIndexOf = positionOfType;
    }
    for (Speed speed : {Speed::High, Speed::Full}) {
        for (std::size_t p = 1; p <= formats; ++p) {
            const auto type = FormatTypeAt(document, speed, p);
            if (!type)
                continue;
            const TreePlace format{TreePlace::Level::Format, speed, p};
            const ResolutionTemplate list = ResolutionTemplateFor(speed, *type);
            // A Full speed YUY2 format gets only its template's third resolution and the 320x240
            // still; Full speed MJPG is capped to its template's size.
            const bool single = speed == Speed::Full && *type == FormatType::Yuy2;
            std::size_t count = single ? 1 : resolutions;
            if (speed == Speed::Full && *type == FormatType::Mjpg)
                count = std::min(count, list.size());
            // A format whose template is too short is left empty.
            if (list.size() < (single ? 3 : count))
                continue;
            for (std::size_t r = 1; r <= count; ++r) {
                const ResolutionTemplateEntry& entry = single ? list[2] : list[r - 1];
                PlaceVideoResolution(document, format, r, {entry.width, entry.height},
                                     NewFrameRates(entry.frameRates), sink);
            }
            for (std::size_t k = 1; k <= count; ++k) {
                const Size size =
                    single ? kSingleStill : kStillSizes[kStillSizes.size() - count + k - 1];
                PlaceStill(document, format, k, size, sink);
            }
        }
    }
    // New configs' speed flags are not set as they are inserted, so they are set here from where
    // each is named.
    RecomputeConfigSpeeds(document);
}

// Needs the resolution to have at least one frame rate, since the new config copies a neighbour's
// record with its per-rate fields cleared, and a free slot after the last one.
std::optional<TreePlace> AddFrameRate(TimingTableDocument& document, const TreePlace& resolution,
                                      std::uint16_t interval, MessageSink& sink) {
    FormatBlock& block = document.format(resolution.speed, resolution.position);
    const std::size_t r = resolution.resolution;
    const std::size_t count = block.frameRateCount[r - 1];
    if (count == 0 || count >= kMaxCount || !RoomFor(document, 1, sink))
        return std::nullopt;
    auto slots = document.frameRateSlots(resolution.speed, resolution.position, r);
    // upper_bound puts the new rate after every equal interval; the new config takes the number
    // after its left neighbour, or the first entry's number at the front, pushing that config up.
    const auto at = static_cast<std::size_t>(
        std::upper_bound(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(count),
                         interval,
                         [](std::uint16_t value, const FrameRateEntry& entry) {
                             return value < entry.interval;
                         }) -
        slots.begin());
    // Example: slots (0x516, config 4) and (0xF42, config 5) with 0x7A1 give at 1, number 5;
    // InsertConfig turns the second slot's 5 into 6, and the shift makes the slots 4, 5, 6.
    const std::size_t neighbour = slots[at == 0 ? 0 : at - 1].config;
    const std::size_t number = at == 0 ? neighbour : neighbour + 1;
    ConfigRecord record = document.config(neighbour);
    record.frameInterval = interval;
    record.frameRateTable = kNoTable;
    record.pck = 0;
    record.pckPerLine = 0;
    record.payloadSizeHs = 0;
    record.payloadSizeFs = 0;
    record.frameSizeHs = 0;
    record.frameSizeFs = 0;
    record.reserved.fill(0);
    InsertConfig(document, number, record);
    std::shift_right(slots.begin() + static_cast<std::ptrdiff_t>(at),
                     slots.begin() + static_cast<std::ptrdiff_t>(count + 1), 1);
    slots[at] = {interval, static_cast<std::uint8_t>(number)};
    ++block.frameRateCount[r - 1];
    TreePlace place = resolution;
    place.level = TreePlace::Level::FrameRate;
    place.rate = at + 1;
    return place;
}

// The interval is written to the slot and its config, the counted slots are stably re-sorted by
// interval and Renumber gives their configs ascending numbers in the new order. Example: configs
// 3, 4, 5 where the first gets the largest interval end in order [1, 2, 0], configs reading 3, 4,
// 5 again with the edited record at 5, and rate 3 returned.
std::optional<TreePlace> EditFrameRate(TimingTableDocument& document, const TreePlace& rate,
                                       std::uint16_t interval) {
    FormatBlock& block = document.format(rate.speed, rate.position);
    const std::size_t count = block.frameRateCount[rate.resolution - 1];
    auto slots = document.frameRateSlots(rate.speed, rate.position, rate.resolution).first(count);
    if (rate.rate == 0 || rate.rate > count)
        return std::nullopt;
    FrameRateEntry& edited = slots[rate.rate - 1];
    edited.interval = interval;
    if (edited.config != 0)
        document.config(edited.config).frameInterval = interval;
    std::vector<std::size_t> order(count);
    for (std::size_t k = 0; k < count; ++k)
        order[k] = k;
    std::ranges::stable_sort(order, {}, [&](std::size_t k) { return slots[k].interval; });
    std::vector<FrameRateEntry> sorted;
    for (std::size_t k : order)
        sorted.push_back(slots[k]);
    std::ranges::copy(sorted, slots.begin());
    std::vector<std::uint8_t*> references;
    for (FrameRateEntry& entry : slots)
        references.push_back(&entry.config);
    Renumber(document, references);
    TreePlace place = rate;
    place.rate =
        static_cast<std::size_t>(std::ranges::find(order, rate.rate - 1) - order.begin()) + 1;
    return place;
}

// Fails at 255 resolutions or without room for all the new frame rates' configs. The new size goes
// before the first resolution it ComesBefore; a resolution with no size does not stop the search.
std::optional<TreePlace> AddVideoResolution(TimingTableDocument& document, const TreePlace& format,
                                            std::uint16_t width, std::uint16_t height,
                                            MessageSink& sink) {
    const FormatBlock& block = document.format(format.speed, format.position);
    const Size size{width, height};
    const std::size_t rates = FrameRateCountFor(format, size);
    if (block.videoCount >= kMaxCount || !RoomFor(document, rates, sink))
        return std::nullopt;
    std::size_t r = 1;
    while (r <= block.videoCount) {
        const auto existing = document.resolutionSize(format.speed, format.position, r);
        if (existing && ComesBefore(size, {existing->first, existing->second}))
            break;
        ++r;
    }
    PlaceVideoResolution(document, format, r, size, NewFrameRates(rates), sink);
    return TreePlace{TreePlace::Level::Resolution, format.speed, format.position, r};
}

// A new still goes before the first still with a smaller area, so equal areas keep the older still
// first; its interval comes from the video resolution with the same index.
std::optional<TreePlace> AddStill(TimingTableDocument& document, const TreePlace& format,
                                  std::uint16_t width, std::uint16_t height, MessageSink& sink) {
    const FormatBlock& block = document.format(format.speed, format.position);
    if (block.stillCount >= kMaxCount || !RoomFor(document, 1, sink))
        return std::nullopt;
    const std::uint32_t area = static_cast<std::uint32_t>(width) * height;
    std::size_t k = 1;
    while (k <= block.stillCount) {
        const Size existing = SizeOfConfig(document, block.stillConfig[k - 1]);
        if (area > static_cast<std::uint32_t>(existing.width) * existing.height)
            break;
        ++k;
    }
    PlaceStill(document, format, k, {width, height}, sink);
    return TreePlace{TreePlace::Level::StillItem, format.speed, format.position, k};
}

// Rewrites the output size and window start of every config of the resolution, or of the one still
// when the place is a still; input size, frame size and tree order stay unchanged, and so does the
// returned place.
std::optional<TreePlace> EditResolution(TimingTableDocument& document, const TreePlace& place,
                                        std::uint16_t width, std::uint16_t height,
                                        MessageSink& sink) {
    std::vector<std::size_t> numbers;
    if (place.level == TreePlace::Level::StillItem) {
        numbers.push_back(
            document.format(place.speed, place.position).stillConfig[place.resolution - 1]);
    } else {
        for (const FrameRateEntry& entry :
             document.frameRates(place.speed, place.position, place.resolution))
            numbers.push_back(entry.config);
    }
    for (std::size_t number : numbers) {
        if (number == 0)
            continue;
        ConfigRecord& record = document.config(number);
        record.outputWidth = width;
        record.outputHeight = height;
        if (const auto start = DeriveWindowStart(document.backend, width, height, record.inputWidth,
                                                 record.inputHeight, sink)) {
            record.outputHStart = start->outputHStart;
            record.outputVStart = start->outputVStart;
            record.scaling = start->scaling;
        }
    }
    return place;
}

TreePlace SetDefaultResolution(TimingTableDocument& document, const TreePlace& resolution) {
    const std::size_t r = resolution.resolution;
    FormatBlock& block = document.format(resolution.speed, resolution.position);
    if (r <= 1 || r > block.videoCount)
        return resolution;
    std::vector<FrameRateEntry> moved;
    for (const FrameRateEntry& entry :
         document.frameRates(resolution.speed, resolution.position, r))
        moved.push_back(entry);
    const std::uint8_t movedCount = block.frameRateCount[r - 1];
    // The entries of slot r were saved first, since this shift overwrites that slot.
    for (std::size_t k = r; k > 1; --k) {
        auto from = document.frameRateSlots(resolution.speed, resolution.position, k - 1);
        std::ranges::copy(
            from, document.frameRateSlots(resolution.speed, resolution.position, k).begin());
        block.frameRateCount[k - 1] = block.frameRateCount[k - 2];
    }
    auto first = document.frameRateSlots(resolution.speed, resolution.position, 1);
    // The slot is cleared before the copy so entries left from a longer resolution do not remain.
    std::ranges::fill(first, FrameRateEntry{});
    std::ranges::copy(moved, first.begin());
    block.frameRateCount[0] = movedCount;
    std::vector<std::uint8_t*> references;
    for (std::size_t k = 1; k <= r; ++k) {
        auto slots = document.frameRateSlots(resolution.speed, resolution.position, k);
        for (std::size_t j = 0; j < block.frameRateCount[k - 1]; ++j)
            references.push_back(&slots[j].config);
    }
    Renumber(document, references);
    RenumberResolutionIndex(document, resolution.speed, resolution.position, false, 1);
    TreePlace place = resolution;
    place.resolution = 1;
    return place;
}

// Config numbers are taken before their places are detached, then released; a config another place
// still names is kept. Still deletes every still of the format, and levels not handled change
// nothing.
void DeletePlace(TimingTableDocument& document, const TreePlace& place) {
    FormatBlock& block = document.format(place.speed, place.position);
    std::vector<std::size_t> released;
    switch (place.level) {
    case TreePlace::Level::FrameRate: {
        const std::size_t count = block.frameRateCount[place.resolution - 1];
        if (place.rate == 0 || place.rate > count)
            return;
        auto slots = document.frameRateSlots(place.speed, place.position, place.resolution);
        released.push_back(slots[place.rate - 1].config);
        std::shift_left(slots.begin() + static_cast<std::ptrdiff_t>(place.rate - 1),
                        slots.begin() + static_cast<std::ptrdiff_t>(count), 1);
        slots[count - 1] = FrameRateEntry{};
        --block.frameRateCount[place.resolution - 1];
        break;
    }
    case TreePlace::Level::Resolution:
        if (place.resolution == 0 || place.resolution > block.videoCount)
            return;
        for (const FrameRateEntry& entry :
             document.frameRates(place.speed, place.position, place.resolution))
            released.push_back(entry.config);
        CloseResolutionSlot(document, place.speed, place.position, place.resolution);
        RenumberResolutionIndex(document, place.speed, place.position, false, place.resolution);
        break;
    case TreePlace::Level::StillItem:
        if (place.resolution == 0 || place.resolution > block.stillCount)
            return;
        released.push_back(block.stillConfig[place.resolution - 1]);
        for (std::size_t k = place.resolution; k < block.stillCount; ++k)
            block.stillConfig[k - 1] = block.stillConfig[k];
        block.stillConfig[block.stillCount - 1] = 0;
        --block.stillCount;
        RenumberResolutionIndex(document, place.speed, place.position, true, place.resolution);
        break;
    case TreePlace::Level::Still:
        for (std::size_t k = 0; k < block.stillCount; ++k) {
            released.push_back(block.stillConfig[k]);
            block.stillConfig[k] = 0;
        }
        block.stillCount = 0;
        break;
    default:
        return;
    }
    // Released after the tree no longer names them, as ReleaseConfig refuses referenced numbers.
    ReleaseConfigs(document, released);
}

// Every flag is cleared first; a config named under both speeds ends with 0, as Full speed is
// visited after High.
void RecomputeConfigSpeeds(TimingTableDocument& document) {
    document.configIsHighSpeed.fill(0);
    ForEachReference(document, [&](std::uint8_t& config, Speed speed) {
        if (config != 0)
            document.configIsHighSpeed[config - 1] = speed == Speed::High ? 1 : 0;
    });
}

// Succeeds only for a number in 1..configCount that no place names.
bool DeleteUnusedConfig(TimingTableDocument& document, std::size_t number) {
    return ReleaseConfig(document, number);
}

} // namespace tindrel
