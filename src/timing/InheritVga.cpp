/*
 * Applies the inherit-from-VGA option to the document's configs. For each high-speed format, a 640
 * x 480 resolution is found. Its config's input window and initial table are copied into that
 * format's smaller high-speed video configs, whose output start is then derived again. Clock and
 * payload are copied from a VGA config with the same frame interval. Stills then take the whole
 * config of a video resolution of their size. Full-speed video configs copy from a same-size
 * high-speed config at the same format position. configInherited is cleared on each call and flags
 * each config that inherits.
 */
#include "timing/InheritVga.h"

#include "timing/Derive.h"
#include "timing/TimingMessages.h"
#include "timing/TreeEdits.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tindrel {
namespace {

// Reports nothing: a derivation that fails leaves its fields as they are.
class QuietSink : public MessageSink {
public:
    // Messages are dropped, and any question is answered No.
    void message(const Message&) override {}
    Answer ask(const Message&, Buttons) override { return Answer::No; }
};

bool BelowVgaHighSpeed(const ConfigRecord& record) {
    // The height must be strictly below 480, so 640 x 480 configs, the VGA source among them, are
    // never overwritten here.
    return record.outputWidth != 0 && record.outputHeight != 0 && record.outputWidth <= 640 &&
           record.outputHeight < 480;
}

bool AtMostVga(const ConfigRecord& record) {
    // Unlike the high-speed test, this one includes 640 x 480 itself.
    return record.outputWidth != 0 && record.outputHeight != 0 && record.outputWidth <= 640 &&
           record.outputHeight <= 480;
}

bool SameSize(const ConfigRecord& a, const ConfigRecord& b) {
    return a.outputWidth == b.outputWidth && a.outputHeight == b.outputHeight;
}

// The first video resolution of a format whose first frame-rate config outputs 640 x 480.
std::optional<std::size_t> VgaResolution(const TimingTableDocument& document, Speed speed,
                                         std::size_t position) {
    // The loop stops at the first match, so a later 640 x 480 resolution in the same format is
    // ignored.
    for (std::size_t r = 1; r <= document.format(speed, position).videoCount; ++r) {
        const auto size = document.resolutionSize(speed, position, r);
        if (size && size->first == 640 && size->second == 480)
            return r;
    }
    return std::nullopt;
}

void Derive(TimingTableDocument& document, ConfigRecord& record) {
    // Only the two start fields take the result. If the derivation fails, for example on an input
    // width of 0, the record keeps its old starts.
    QuietSink quiet;
    if (const auto start =
            DeriveWindowStart(document.backend, record.outputWidth, record.outputHeight,
                              record.inputWidth, record.inputHeight, quiet)) {
        record.outputHStart = start->outputHStart;
        record.outputVStart = start->outputVStart;
    }
}

void HighSpeedVideo(TimingTableDocument& document, std::size_t position, std::size_t vga) {
    const auto vgaRates = document.frameRates(Speed::High, position, vga);
    // `source` is a copy, so its values stay fixed while the loop writes other records through
    // references.
    const ConfigRecord source = document.config(vgaRates.front().config);
    for (std::size_t r = 1; r <= document.format(Speed::High, position).videoCount; ++r) {
        for (const FrameRateEntry& entry : document.frameRates(Speed::High, position, r)) {
            if (entry.config == 0)
                continue;
            ConfigRecord& record = document.config(entry.config);
            if (!BelowVgaHighSpeed(record))
                continue;
            record.initialTable = source.initialTable;
            record.inputWidth = source.inputWidth;
            record.inputHeight = source.inputHeight;
            record.inputHStart = source.inputHStart;
            record.inputVStart = source.inputVStart;
            Derive(document, record);
            // The first VGA entry with the same frame interval supplies the frame-rate table,
            // clock and payload. If none matches, the input window and initial table are still
            // overwritten, but the config is not flagged.
            for (const FrameRateEntry& vgaEntry : vgaRates) {
                if (vgaEntry.config == 0 ||
                    document.config(vgaEntry.config).frameInterval != record.frameInterval)
                    continue;
                const ConfigRecord& same = document.config(vgaEntry.config);
                record.frameRateTable = same.frameRateTable;
                record.pck = same.pck;
                record.pckPerLine = same.pckPerLine;
                record.payloadSizeHs = same.payloadSizeHs;
                // Config numbers start at 1, so the flag index is the number minus 1.
                document.configInherited[entry.config - 1] = 1;
                break;
            }
        }
    }
}

// A still at most 640 x 480 takes the whole config of the video resolution of its size.
void Stills(TimingTableDocument& document, Speed speed, std::size_t position) {
    const FormatBlock& block = document.format(speed, position);
    for (std::size_t k = 0; k < block.stillCount; ++k) {
        const std::uint8_t number = block.stillConfig[k];
        if (number == 0 || !AtMostVga(document.config(number)))
            continue;
        for (std::size_t r = 1; r <= block.videoCount; ++r) {
            const auto rates = document.frameRates(speed, position, r);
            // Each resolution is represented by the config of its last frame-rate entry.
            if (rates.empty() || rates.back().config == 0)
                continue;
            const ConfigRecord& video = document.config(rates.back().config);
            if (!SameSize(video, document.config(number)))
                continue;
            ConfigRecord& still = document.config(number);
            // The whole record is replaced, tables and sizes included, except for resolutionIndex,
            // which is saved first and put back after the copy.
            const std::uint8_t resolutionIndex = still.resolutionIndex;
            still = video;
            still.resolutionIndex = resolutionIndex;
            document.configInherited[number - 1] = 1;
            break;
        }
    }
}

void FullSpeedVideo(TimingTableDocument& document, std::size_t position) {
    // The format type defaults to YUY2 when none is found. It decides the payload and frame size
    // below.
    const auto type = FormatTypeAt(document, Speed::Full, position).value_or(FormatType::Yuy2);
    QuietSink quiet;
    for (std::size_t r = 1; r <= document.format(Speed::Full, position).videoCount; ++r) {
        for (const FrameRateEntry& entry : document.frameRates(Speed::Full, position, r)) {
            if (entry.config == 0 || !AtMostVga(document.config(entry.config)))
                continue;
            ConfigRecord& record = document.config(entry.config);
            const ConfigRecord* sameSize = nullptr;
            const ConfigRecord* sameRate = nullptr;
            // Only the high-speed format at the same position is searched.
            for (std::size_t h = 1; h <= document.format(Speed::High, position).videoCount; ++h) {
                for (const FrameRateEntry& high : document.frameRates(Speed::High, position, h)) {
                    if (high.config == 0 || !SameSize(document.config(high.config), record))
                        continue;
                    const ConfigRecord& candidate = document.config(high.config);
                    // sameSize keeps the first same-size config found. sameRate keeps the first
                    // one that also has the same frame interval.
                    sameSize = sameSize != nullptr ? sameSize : &candidate;
                    if (sameRate == nullptr && candidate.frameInterval == record.frameInterval)
                        sameRate = &candidate;
                }
            }
            if (sameSize == nullptr)
                continue;
            const ConfigRecord& source = sameRate != nullptr ? *sameRate : *sameSize;
            record.formatIndex = source.formatIndex;
            record.outputHStart = source.outputHStart;
            record.outputVStart = source.outputVStart;
            record.inputWidth = source.inputWidth;
            record.inputHeight = source.inputHeight;
            record.inputHStart = source.inputHStart;
            record.inputVStart = source.inputVStart;
            record.initialTable = source.initialTable;
            // Scaling, clock, payload and frame size change only when the frame interval matches.
            // At Speed::Full, the payload derivation returns before any check, giving 800 for
            // Fixed583 MJPG and 956 otherwise.
            if (sameRate != nullptr) {
                record.scaling = source.scaling;
                record.pck = source.pck;
                record.pckPerLine = source.pckPerLine;
                if (const auto payload =
                        DerivePayloadSize(Speed::Full, type, document.backend, record.pck,
                                          record.pckPerLine, record.outputWidth, quiet))
                    record.payloadSizeFs = *payload;
                record.frameSizeFs =
                    DeriveFrameSize(Speed::Full, type, record.outputWidth, record.outputHeight);
            }
            // Unlike the high-speed case, a same-size match is flagged even without a matching
            // frame interval.
            document.configInherited[entry.config - 1] = 1;
        }
    }
}

} // namespace

void ApplyInheritVga(TimingTableDocument& document, bool toggled, MessageSink& sink) {
    // Flags are cleared even when the option is off, so no config stays marked from an earlier
    // run.
    document.configInherited.fill(0);
    if (!document.inheritFromVga)
        return;
    std::vector<std::pair<std::size_t, std::size_t>> vgaOfPosition;
    const std::size_t highFormats =
        std::min<std::size_t>(document.speed(Speed::High).formatCount, kFormatsPerSpeed);
    for (std::size_t p = 1; p <= highFormats; ++p)
        if (const auto vga = VgaResolution(document, Speed::High, p))
            vgaOfPosition.emplace_back(p, *vga);
    // Without any VGA resolution the option is switched off, and the message is shown only when
    // `toggled` asks for it.
    if (vgaOfPosition.empty()) {
        document.inheritFromVga = false;
        if (toggled)
            sink.message(MessageOf(TimingMessage::NoVgaData));
        return;
    }
    // All high-speed video inherits before any stills, so stills copy video configs that already
    // carry the inherited values. Full speed runs last for the same reason.
    for (const auto& [position, vga] : vgaOfPosition)
        HighSpeedVideo(document, position, vga);
    for (std::size_t p = 1; p <= highFormats; ++p)
        Stills(document, Speed::High, p);
    const std::size_t fullFormats =
        std::min<std::size_t>(document.speed(Speed::Full).formatCount, kFormatsPerSpeed);
    for (std::size_t p = 1; p <= fullFormats; ++p) {
        FullSpeedVideo(document, p);
        Stills(document, Speed::Full, p);
    }
}

} // namespace tindrel
