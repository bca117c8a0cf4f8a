#pragma once

#include "common/MessageSink.h"
#include "timing/TimingTableDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tindrel {

// A place in the timing table tree: a speed, a format position, the Video or Still branch, a
// resolution (video) or still, and a frame rate; every number 1-based, 0 for none.
struct TreePlace {
    enum class Level { Root, Speed, Format, Video, Still, Resolution, FrameRate, StillItem };
    Level level = Level::Root;
    Speed speed = Speed::High;
    std::size_t position = 0;
    std::size_t resolution = 0; // video resolution or still number
    std::size_t rate = 0;
    bool operator==(const TreePlace&) const = default;
};

// The format type that holds a position at a speed.
std::optional<FormatType> FormatTypeAt(const TimingTableDocument& document, Speed speed,
                                       std::size_t position);

// The resolution presets of a new document: "VGA", "1.3M", "2M".
inline constexpr std::size_t kResolutionPresetCount = 3;
// A new document: the ticked types with their positions (0: not ticked) and the preset index.
void BuildNewDocument(TimingTableDocument& document,
                      const std::array<std::uint8_t, kFormatsPerSpeed>& positionOfType,
                      std::size_t preset, MessageSink& sink);

// The interval of a frame rate typed in frames per second: 10,000,000 / fps, whole part, >> 8.
std::uint16_t IntervalOfFrameRate(double framesPerSecond);

// The edits of the tree editor. Each keeps the config numbers in tree order and every reference
// valid; each returns the place of the new or edited item, or nothing when the document is full
// (reported through the sink) and unchanged.
std::optional<TreePlace> AddFrameRate(TimingTableDocument& document, const TreePlace& resolution,
                                      std::uint16_t interval, MessageSink& sink);
std::optional<TreePlace> EditFrameRate(TimingTableDocument& document, const TreePlace& rate,
                                       std::uint16_t interval);
std::optional<TreePlace> AddVideoResolution(TimingTableDocument& document, const TreePlace& format,
                                            std::uint16_t width, std::uint16_t height,
                                            MessageSink& sink);
std::optional<TreePlace> AddStill(TimingTableDocument& document, const TreePlace& format,
                                  std::uint16_t width, std::uint16_t height, MessageSink& sink);
// Sets the output size of a video resolution's or a still's configs.
std::optional<TreePlace> EditResolution(TimingTableDocument& document, const TreePlace& place,
                                        std::uint16_t width, std::uint16_t height,
                                        MessageSink& sink);
// Moves a video resolution to the first place of its format.
TreePlace SetDefaultResolution(TimingTableDocument& document, const TreePlace& resolution);
// Removes a still, a frame rate, a video resolution or the Still branch with their configs.
void DeletePlace(TimingTableDocument& document, const TreePlace& place);

// Removes config `number` when no place of the tree names it: later configs and the references
// to them move down by one. False, and nothing changed, when the tree still names it.
bool DeleteUnusedConfig(TimingTableDocument& document, std::size_t number);

// configIsHighSpeed: 1 when the last place that references a config is a High Speed format.
void RecomputeConfigSpeeds(TimingTableDocument& document);

} // namespace tindrel
