#include "timing/TableValidation.h"

#include "timing/CommandTable.h"
#include "timing/TimingText.h"

#include <algorithm>
#include <array>
#include <string>

namespace tindrel {
namespace {

struct KindMessages {
    const char* formatError;
    const char* lengthError;
};

constexpr std::array<KindMessages, kTableKindCount> kMessages{{
    {"Sensor Power Control Format Error !!",
     "Sensor Power Control Length Is Greater Than Buffer !!"},
    {"Power Down Sequence Format Error !!", "Power Down Sequence Length Is Greater Than Buffer !!"},
    {"Common Head Format Error !!", "Common Head Length Is Greater Than Buffer !!"},
    {"Common Tail Format Error !!", "Common Tail Length Is Greater Than Buffer !!"},
    {"Initial Table Format Error !!", "Initial Table Length Is Greater Than Buffer !!"},
    {"IQ Table Format Error !!", "IQ Table Length Is Greater Than Buffer !!"},
    {"Frame Rate Table Format Error !!", "Frame Rate Table Length Is Greater Than Buffer !!"},
}};

} // namespace

bool ValidateCommandTable(std::string_view text, TableKind kind, std::size_t capacity,
                          std::span<std::uint8_t> destination, MessageSink& sink) {
    const KindMessages& messages = kMessages[static_cast<std::size_t>(kind)];
    std::string copy(text);
    if (!BlankComments(copy, kTableEditComments, sink))
        return false;
    const TextBytes converted = TokensToBytes(copy);
    const auto bytes = std::span(converted.bytes).first(converted.count);
    if (bytes.size() == kTerminatorLength && IsTerminatorAt(bytes, 0)) {
        sink.message(messages.formatError);
        return false;
    }
    if (bytes.size() > capacity || bytes.size() > destination.size()) {
        sink.message(messages.lengthError);
        return false;
    }
    const CommandTableWalk walk = WalkCommandTable(bytes);
    if (walk.result != CommandTableWalk::Result::Terminated || walk.end != bytes.size()) {
        sink.message(messages.formatError);
        return false;
    }
    std::ranges::copy(bytes, destination.begin());
    return true;
}

} // namespace tindrel
