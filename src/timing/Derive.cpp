/*
 * Computes config values from other config values. The window start and scaling come from the
 * ratio of output to input size, looked up in a threshold table. The payload size comes from the
 * pixel clock and the output width, rounded up to fixed steps. The frame size comes from the
 * dimensions and the format type. A failed input is reported through the sink and gives
 * std::nullopt.
 */
#include "timing/Derive.h"

#include "timing/TimingMessages.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tindrel {
namespace {

// Scaling code and factor for the ratio of output to input window, first row above `above`.
struct ScalingRow {
    double above;
    std::uint8_t scaling;
    double factor;
};
// Rows run from the highest threshold down, and the first row the ratio exceeds wins. Output 320 x
// 240 from input 640 x 480 gives ratio 0.5, which is not above 0.5 but is above 0.4, so scaling is
// 4 and the factor is 0.5.
constexpr std::array<ScalingRow, 9> kScalingRows{{
    {0.8, 0, 1.0},
    {0.6, 3, 0.8},
    {0.5, 1, 0.6},
    {0.4, 4, 0.5},
    {0.3, 7, 0.4},
    {0.25, 21, 0.3},
    {0.2, 28, 0.25},
    {0.15, 31, 0.2},
    {0.0, 29, 0.15},
}};
constexpr std::size_t kScalingBufferLimit = 384;

std::uint16_t centredStart(std::uint16_t input, double factor, std::uint16_t output) {
    const auto scaled = static_cast<std::uint16_t>(std::lround(input * factor));
    // Continuing the example, lround(640 * 0.5) = 320, and (320 - 320) >> 1 = 0. The difference is
    // taken in 16 bits before halving.
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(scaled - output) >> 1);
}

// Payload steps: the first step at or above the computed size, else the last.
constexpr std::array<std::uint16_t, 6> kPayloadSteps{128, 256, 800, 1600, 2400, 3072};
constexpr std::array<std::uint16_t, 3> kMjpgPayloadSteps583{128, 256, 800};

template <std::size_t N>
std::uint16_t roundUpToStep(std::uint16_t size, const std::array<std::uint16_t, N>& steps) {
    // The last step is left out of the search so that it serves as the fallback. For example, 1612
    // gives 2400 and 5000 gives 3072.
    const auto* step = std::find_if(steps.begin(), steps.end() - 1,
                                    [&](std::uint16_t limit) { return size <= limit; });
    return *step;
}

} // namespace

std::optional<WindowStart> DeriveWindowStart(TimingBackend backend, std::uint16_t outputWidth,
                                             std::uint16_t outputHeight, std::uint16_t inputWidth,
                                             std::uint16_t inputHeight, MessageSink& sink) {
    if (inputWidth == 0) {
        sink.message(MessageOf(TimingMessage::InputWidthIsZero));
        return std::nullopt;
    }
    if (inputHeight == 0) {
        sink.message(MessageOf(TimingMessage::InputHeightIsZero));
        return std::nullopt;
    }
    // Integer division of the widths is compared against the buffer limit, for the Fixed694
    // backend only.
    if (backend == TimingBackend::Fixed694 && outputWidth / inputWidth > kScalingBufferLimit) {
        sink.message(MessageOf(TimingMessage::ScalingBufferNotEnough));
        return std::nullopt;
    }
    const double ratio = std::max(static_cast<double>(outputWidth) / inputWidth,
                                  static_cast<double>(outputHeight) / inputHeight);
    // With a zero output, the ratio is 0 and no row matches, so this default with factor 1.0 and
    // scaling 0 stays.
    ScalingRow chosen{0.0, 0, 1.0};
    const auto* row = std::find_if(kScalingRows.begin(), kScalingRows.end(),
                                   [&](const ScalingRow& r) { return ratio > r.above; });
    if (row != kScalingRows.end())
        chosen = *row;
    return WindowStart{centredStart(inputWidth, chosen.factor, outputWidth),
                       centredStart(inputHeight, chosen.factor, outputHeight), chosen.scaling};
}

std::optional<std::uint16_t> DerivePayloadSize(Speed speed, FormatType type, TimingBackend backend,
                                               std::uint32_t pck, std::uint16_t pckPerLine,
                                               std::uint16_t outputWidth, MessageSink& sink) {
    const bool mjpg583 = backend == TimingBackend::Fixed583 && type == FormatType::Mjpg;
    // Full speed uses fixed sizes and returns before the clock values are checked.
    if (speed == Speed::Full)
        return mjpg583 ? 800 : 956;
    if (pckPerLine == 0) {
        sink.message(MessageOf(TimingMessage::PckPerLineIsZero));
        return std::nullopt;
    }
    // With pck 48000000, pckPerLine 4800 and width 640, this gives 6000 * 640 * 2 / 4800 + 12 =
    // 1612, which rounds up to 2400. For MJPG it is 1612 / 8 = 201, which rounds up to 256.
    const std::uint64_t clockPerMs = static_cast<std::uint16_t>(pck / 8000);
    auto size = static_cast<std::uint16_t>(clockPerMs * outputWidth * 2 / pckPerLine + 12);
    if (type == FormatType::Mjpg)
        size = static_cast<std::uint16_t>(size / 8);
    return mjpg583 ? roundUpToStep(size, kMjpgPayloadSteps583) : roundUpToStep(size, kPayloadSteps);
}

std::uint32_t DeriveFrameSize(Speed speed, FormatType type, std::uint32_t width,
                              std::uint32_t height) {
    constexpr std::uint32_t kMjpgHeader = 589;
    switch (type) {
    case FormatType::Yuy2:
        return width * height * 2;
    case FormatType::Mjpg:
        // At high speed, a 640 x 480 MJPG gives 614400 + 589 = 614989.
        return (speed == Speed::High ? width * height * 2 : width * height) + kMjpgHeader;
    case FormatType::Raw:
        break;
    }
    // Raw, and any type outside the listed cases, counts one byte per pixel.
    return width * height;
}

} // namespace tindrel
