#pragma once

#include "common/MessageSink.h"
#include "timing/TimingTableDocument.h"

#include <cstddef>
#include <cstdint>

namespace tindrel {

// Input checks of the tree editor's panels. Each reports its message and returns false when the
// input is refused.

// Next on the Format Type panel.
bool CheckFormatTypeChosen(bool anyTypeTicked, MessageSink& sink);
// Next on the resolution preset panel.
bool CheckResolutionPresetChosen(bool presetChosen, MessageSink& sink);
// OK on the Format Index panel.
bool CheckFormatPositions(std::size_t positionsChosen, std::size_t typesTicked, MessageSink& sink);
// Save on the New panel.
bool CheckNewResolution(std::uint32_t frameRate, std::uint32_t width, std::uint32_t height,
                        MessageSink& sink);
// Inherit VGA: some High Speed format has a video resolution whose first frame rate's config
// outputs 640 x 480.
bool CheckVgaData(const TimingTableDocument& document, MessageSink& sink);
// "New": true when the user agrees to clear all modifications.
bool ConfirmNewDocument(MessageSink& sink);

} // namespace tindrel
