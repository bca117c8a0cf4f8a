#include "timing/PanelChecks.h"

namespace tindrel {
namespace {

bool require(bool condition, const char* message, MessageSink& sink) {
    if (!condition)
        sink.message(message);
    return condition;
}

bool hasVgaResolution(const TimingTableDocument& document) {
    const SpeedBlock& high = document.speed(Speed::High);
    for (std::size_t p = 1; p <= high.formatCount && p <= kFormatsPerSpeed; ++p) {
        for (std::size_t r = 1; r <= document.format(Speed::High, p).videoCount; ++r) {
            const auto size = document.resolutionSize(Speed::High, p, r);
            if (size && size->first == 640 && size->second == 480)
                return true;
        }
    }
    return false;
}

} // namespace

bool CheckFormatTypeChosen(bool anyTypeTicked, MessageSink& sink) {
    return require(anyTypeTicked, "Format Type Select Error !!", sink);
}

bool CheckResolutionPresetChosen(bool presetChosen, MessageSink& sink) {
    return require(presetChosen, "Resolution Select Error !!", sink);
}

bool CheckFormatPositions(std::size_t positionsChosen, std::size_t typesTicked, MessageSink& sink) {
    return require(positionsChosen == typesTicked, "Format Index Select Error !!", sink);
}

bool CheckNewResolution(std::uint32_t frameRate, std::uint32_t width, std::uint32_t height,
                        MessageSink& sink) {
    return require(frameRate != 0, "Frame Rate Is 0 !!", sink) &&
           require(width != 0, "Width Is 0 !!", sink) &&
           require(height != 0, "Height Is 0 !!", sink);
}

bool CheckVgaData(const TimingTableDocument& document, MessageSink& sink) {
    return require(hasVgaResolution(document), "No VGA Data !!", sink);
}

bool ConfirmNewDocument(MessageSink& sink) {
    return sink.ask("All Modifications Will Be Cleared !!\nAre You Sure To Do This Process ?",
                    Buttons::YesNo) == Answer::Yes;
}

} // namespace tindrel
