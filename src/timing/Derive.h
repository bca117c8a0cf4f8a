#pragma once

#include "common/MessageSink.h"
#include "timing/TimingTableDocument.h"

#include <cstdint>
#include <optional>

namespace tindrel {

// The values the config editor's "Auto Count" buttons, Inherit VGA and new documents compute.
// Each reports its error through the sink and gives no result; the caller then leaves its fields.

struct WindowStart {
    std::uint16_t outputHStart = 0;
    std::uint16_t outputVStart = 0;
    std::uint8_t scaling = 0;
    bool operator==(const WindowStart&) const = default;
};

std::optional<WindowStart> DeriveWindowStart(TimingBackend backend, std::uint16_t outputWidth,
                                             std::uint16_t outputHeight, std::uint16_t inputWidth,
                                             std::uint16_t inputHeight, MessageSink& sink);

std::optional<std::uint16_t> DerivePayloadSize(Speed speed, FormatType type, TimingBackend backend,
                                               std::uint32_t pck, std::uint16_t pckPerLine,
                                               std::uint16_t outputWidth, MessageSink& sink);

std::uint32_t DeriveFrameSize(Speed speed, FormatType type, std::uint32_t width,
                              std::uint32_t height);

} // namespace tindrel
