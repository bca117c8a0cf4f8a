/*
 * Input checks for the tree editor's panels, each built on one helper that reports a fixed message
 * when its condition fails and passes the condition back as the result, plus a yes/no confirmation
 * for starting a new document.
 */
#include "timing/PanelChecks.h"

#include "timing/TimingMessages.h"

namespace tindrel {
namespace {

// The message goes out only on refusal; on success the sink hears nothing, so callers can chain
// checks with && and stop at the first failure.
bool require(bool condition, TimingMessage message, MessageSink& sink) {
    if (!condition)
        sink.message(MessageOf(message));
    return condition;
}

bool hasVgaResolution(const TimingTableDocument& document) {
    // Only High Speed formats are searched. Positions stop at the smaller of the declared format
    // count and kFormatsPerSpeed, so a count that is too large cannot index past the format
    // blocks.
    const SpeedBlock& high = document.speed(Speed::High);
    for (std::size_t p = 1; p <= high.formatCount && p <= kFormatsPerSpeed; ++p) {
        for (std::size_t r = 1; r <= document.format(Speed::High, p).videoCount; ++r) {
            // A resolution without a size (empty optional) is skipped, not treated as a mismatch
            // that ends the search.
            const auto size = document.resolutionSize(Speed::High, p, r);
            // The first 640 x 480 found ends the scan; one matching resolution in any format is
            // enough.
            if (size && size->first == 640 && size->second == 480)
                return true;
        }
    }
    return false;
}

} // namespace

bool CheckFormatTypeChosen(bool anyTypeTicked, MessageSink& sink) {
    return require(anyTypeTicked, TimingMessage::FormatTypeSelectError, sink);
}

bool CheckResolutionPresetChosen(bool presetChosen, MessageSink& sink) {
    return require(presetChosen, TimingMessage::ResolutionSelectError, sink);
}

bool CheckFormatPositions(std::size_t positionsChosen, std::size_t typesTicked, MessageSink& sink) {
    return require(positionsChosen == typesTicked, TimingMessage::FormatIndexSelectError, sink);
}

bool CheckNewResolution(std::uint32_t frameRate, std::uint32_t width, std::uint32_t height,
                        MessageSink& sink) {
    // The checks short-circuit in the order frame rate, width, height, so only the first zero is
    // reported: frame rate 0 and width 0 gives FrameRateIsZero alone.
    return require(frameRate != 0, TimingMessage::FrameRateIsZero, sink) &&
           require(width != 0, TimingMessage::WidthIsZero, sink) &&
           require(height != 0, TimingMessage::HeightIsZero, sink);
}

bool CheckVgaData(const TimingTableDocument& document, MessageSink& sink) {
    return require(hasVgaResolution(document), TimingMessage::NoVgaData, sink);
}

bool ConfirmNewDocument(MessageSink& sink) {
    // Any answer other than Yes, including a dismissed dialog, counts as refusal.
    return sink.ask(MessageOf(TimingMessage::ConfirmNewDocument), Buttons::YesNo) == Answer::Yes;
}

} // namespace tindrel
