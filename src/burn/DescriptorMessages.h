#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tindrel {

// Why the descriptor generation stopped. Every id has its text in kDescriptorMessageTexts; a new
// id needs its row there (the table's test walks every id).
enum class DescriptorMessage {
    None,
    NotEnoughSpace,
    ParameterBlockTooShort,
    ExtensionUnitCount,
    FormatCount,
    FormatWithoutType,
    ResolutionWithoutFrameRates,
    ZeroFrameInterval,
    MissingConfig,
    DescriptorTooLong,
};

struct DescriptorMessageText {
    DescriptorMessage id;
    std::string_view text;
};

inline constexpr std::array<DescriptorMessageText, 10> kDescriptorMessageTexts{{
    {DescriptorMessage::None, ""},
    {DescriptorMessage::NotEnoughSpace, "Error: there is not enough SF space for descriptor!"},
    {DescriptorMessage::ParameterBlockTooShort,
     "Error: the parameter block is too short for the descriptor parameters!"},
    {DescriptorMessage::ExtensionUnitCount,
     "Error: the extension unit number must be 0, 1, 2 or 0xFF for the descriptor!"},
    {DescriptorMessage::FormatCount, "Error: the timing table has more than 3 formats!"},
    {DescriptorMessage::FormatWithoutType, "Error: a format of the timing table has no type!"},
    {DescriptorMessage::ResolutionWithoutFrameRates,
     "Error: a resolution of the timing table has no frame rate!"},
    {DescriptorMessage::ZeroFrameInterval,
     "Error: a frame rate of the timing table has the interval 0!"},
    {DescriptorMessage::MissingConfig, "Error: a resolution of the timing table names no config!"},
    {DescriptorMessage::DescriptorTooLong, "Error: a descriptor would be longer than 255 bytes!"},
}};

constexpr std::string_view DescriptorMessageTextOf(DescriptorMessage id) {
    for (const DescriptorMessageText& row : kDescriptorMessageTexts)
        if (row.id == id)
            return row.text;
    return {};
}

// The outcome of a descriptor generation: the bytes written, or the message that says why
// nothing was written.
struct DescriptorResult {
    DescriptorMessage message = DescriptorMessage::None;
    std::size_t length = 0;

    bool ok() const { return message == DescriptorMessage::None; }
    std::string_view text() const { return DescriptorMessageTextOf(message); }
};

} // namespace tindrel
