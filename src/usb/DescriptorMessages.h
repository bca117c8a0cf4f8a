/*
 * Lists the reasons descriptor generation can stop, with the text shown for each. DescriptorResult
 * carries either the written length or one of these reasons. Each enum value indexes its own table
 * row, which the static_assert checks. MessageRows lets code written for any message enum find
 * this table from the enum type.
 */
#pragma once

#include "common/Message.h"

#include <cstddef>
#include <string_view>

namespace tindrel {

// Why the descriptor generation stopped. Every id has its row in kDescriptorMessages, in order.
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
    // Not a message: equals the number of real ids, 10, which is the table's row count.
    Count,
};

inline constexpr MessageTable<DescriptorMessage, 10> kDescriptorMessages{{
    {DescriptorMessage::None, "", "", Icon::Warning},
    {DescriptorMessage::NotEnoughSpace, "Error: there is not enough SF space for descriptor!", "",
     Icon::Warning},
    {DescriptorMessage::ParameterBlockTooShort,
     "Error: the parameter block is too short for the descriptor parameters!", "", Icon::Warning},
    {DescriptorMessage::ExtensionUnitCount,
     "Error: the extension unit number must be 0, 1, 2 or 0xFF for the descriptor!", "",
     Icon::Warning},
    {DescriptorMessage::FormatCount, "Error: the timing table has more than 3 formats!", "",
     Icon::Warning},
    {DescriptorMessage::FormatWithoutType, "Error: a format of the timing table has no type!", "",
     Icon::Warning},
    {DescriptorMessage::ResolutionWithoutFrameRates,
     "Error: a resolution of the timing table has no frame rate!", "", Icon::Warning},
    {DescriptorMessage::ZeroFrameInterval,
     "Error: a frame rate of the timing table has the interval 0!", "", Icon::Warning},
    {DescriptorMessage::MissingConfig, "Error: a resolution of the timing table names no config!",
     "", Icon::Warning},
    {DescriptorMessage::DescriptorTooLong, "Error: a descriptor would be longer than 255 bytes!",
     "", Icon::Warning},
}};
static_assert(HasEveryRowInOrder(kDescriptorMessages));

// The parameter only selects this overload by its type; its value is unused.
constexpr const auto& MessageRows(DescriptorMessage) {
    return kDescriptorMessages;
}

// The outcome of a descriptor generation: the bytes written, or the message that says why
// nothing was written.
struct DescriptorResult {
    // The defaults make an untouched result read as ok with nothing written.
    DescriptorMessage message = DescriptorMessage::None;
    std::size_t length = 0;

    bool ok() const { return message == DescriptorMessage::None; }
    std::string_view text() const {
        // Indexes the table by the enum value, relying on the row order checked above; None gives
        // the empty text.
        return kDescriptorMessages[static_cast<std::size_t>(message)].text;
    }
};

} // namespace tindrel
