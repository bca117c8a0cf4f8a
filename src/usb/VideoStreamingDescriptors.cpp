/*
 * Writes one speed's video streaming interface from the timing table document: alternate setting 0
 * with the input header, each format followed by its frame descriptors and, for still method 2,
 * its still image descriptor, one color matching descriptor, then one alternate setting per packet
 * size of that speed with its isochronous IN endpoint. Format positions 1 to formatCount are
 * mapped to types before anything is written, so a position without a type fails with an empty
 * result. Frame rates are stored as intervals and turned into fps, bit rates and 100 ns intervals
 * through Fps10 and CutTo32Bits. The header's wTotalLength is patched after color matching.
 */
#include "usb/VideoStreamingDescriptors.h"

#include "usb/DescriptorTemplates.h"
#include "usb/UsbCodes.h"
#include "usb/VideoControlDescriptors.h"

#include <array>
#include <limits>
#include <optional>

namespace tindrel {
namespace {

namespace f = descriptor_field;

constexpr std::uint8_t kStreamingInterface = 1;
constexpr std::uint8_t kVideoEndpoint = 0x81; // IN 1
// bTerminalLink of the input header, naming output terminal 2 of the video control interface.
constexpr std::uint8_t kOutputTerminalId = 2;
// Bits 2 and 3 of bVideoMode hold the still capture method.
constexpr unsigned kStillMethodShift = 2;
constexpr std::uint8_t kStillMethodWithDescriptors = 2;

constexpr std::array<FormatType, 3> kTypeOrder{FormatType::Yuy2, FormatType::Mjpg, FormatType::Raw};

// The type whose formatIndexOf is the position, tested YUY2, MJPG, RAW.
std::optional<FormatType> typeAt(const SpeedBlock& block, std::size_t position) {
    // If two types claim the same position, the earlier in kTypeOrder wins; a position no type
    // claims gives nullopt.
    for (FormatType type : kTypeOrder)
        if (block.formatIndexOf[static_cast<std::size_t>(type)] == position)
            return type;
    return std::nullopt;
}

const ConfigRecord* configOf(const TimingTableDocument& document, std::uint8_t number) {
    // Config number 0 means no config and gives nullptr.
    return number == 0 ? nullptr : &document.config(number);
}

std::uint8_t defaultFrame(const DescriptorInputs& in, FormatType type, Speed speed) {
    const bool mjpg = type == FormatType::Mjpg;
    // High speed reads bMJPGDefIdx or bYUY2DefIdx, any other speed the U1 fields; RAW uses the
    // YUY2 field.
    if (speed == Speed::High)
        return static_cast<std::uint8_t>(in.value(mjpg ? f::bMJPGDefIdx : f::bYUY2DefIdx));
    return static_cast<std::uint8_t>(in.value(mjpg ? f::bU1MJPGDefIdx : f::bU1YUY2DefIdx));
}

void writeFormat(DescriptorWriter& w, const DescriptorInputs& in, FormatType type, Speed speed,
                 std::size_t position, std::uint8_t frames) {
    const std::size_t start = w.begin(usb::kClassInterface);
    if (type == FormatType::Mjpg) {
        w.u8(usb::kVsFormatMjpeg);
        w.u8(static_cast<std::uint8_t>(position));
        w.u8(frames);
        w.u8(0);
    } else {
        w.u8(usb::kVsFormatUncompressed);
        w.u8(static_cast<std::uint8_t>(position));
        w.u8(frames);
        w.bytes(type == FormatType::Raw ? descriptor_data::kRawGuid : descriptor_data::kYuy2Guid);
        // bBitsPerPixel 16 for both YUY2 and RAW.
        w.u8(16);
    }
    // bDefaultFrameIndex.
    w.u8(defaultFrame(in, type, speed));
    w.u32(0); // aspect ratio, interlace flags, copy protection
    w.end(start);
}

// The frame descriptor of one video resolution; the size comes from its first frame rate's
// config, the rates from every frame rate in order.
void writeFrame(DescriptorWriter& w, const TimingTableDocument& document, FormatType type,
                Speed speed, std::size_t position, std::size_t resolution) {
    const auto rates = document.frameRates(speed, position, resolution);
    // Each rejected case returns before begin(), so no frame descriptor is started; the caller's
    // loop goes on with the next resolution.
    if (rates.empty()) {
        w.fail(DescriptorMessage::ResolutionWithoutFrameRates);
        return;
    }
    // Only the first rate's config is read; it gives the size for every rate.
    const ConfigRecord* config = configOf(document, rates.front().config);
    if (config == nullptr) {
        w.fail(DescriptorMessage::MissingConfig);
        return;
    }
    for (const FrameRateEntry& rate : rates) {
        // Interval 0 would divide by zero in Fps10.
        if (rate.interval == 0) {
            w.fail(DescriptorMessage::ZeroFrameInterval);
            return;
        }
    }
    const std::uint32_t frameSize =
        speed == Speed::High ? config->frameSizeHs : config->frameSizeFs;
    // Example: interval 1302 gives Fps10 100,000,000 / 333,312 = 300, i.e. 30.0 fps; with
    // frameSize 614,400 the bit rate is 30 × 614,400 × 8 = 147,456,000.
    const auto bitRate = [frameSize](std::uint16_t interval) {
        return CutTo32Bits(Fps10(interval) / 10.0 * frameSize * 8);
    };
    // In 100 ns units: 30.0 fps gives 10,000,000 / 30 = 333,333. Fps10 is at least 5 for any
    // nonzero 16-bit interval, so this never divides by zero.
    const auto frameInterval = [](std::uint16_t interval) {
        return CutTo32Bits(10'000'000 / (Fps10(interval) / 10.0));
    };

    const std::size_t start = w.begin(usb::kClassInterface);
    w.u8(type == FormatType::Mjpg ? usb::kVsFrameMjpeg : usb::kVsFrameUncompressed);
    w.u8(static_cast<std::uint8_t>(resolution));
    w.u8(0);
    w.u16(config->outputWidth);
    w.u16(config->outputHeight);
    // dwMinBitRate from the last rate and dwMaxBitRate from the first, which matches rates listed
    // from fastest to slowest; the first rate is also the default interval.
    w.u32(bitRate(rates.back().interval));
    w.u32(bitRate(rates.front().interval));
    w.u32(frameSize);
    w.u32(frameInterval(rates.front().interval));
    w.u8(static_cast<std::uint8_t>(rates.size()));
    for (const FrameRateEntry& rate : rates)
        w.u32(frameInterval(rate.interval));
    w.end(start);
}

void writeStills(DescriptorWriter& w, const TimingTableDocument& document,
                 const FormatBlock& block) {
    const std::size_t start = w.begin(usb::kClassInterface);
    w.u8(usb::kVsStillImageFrame);
    // bEndpointAddress 0: no separate still endpoint.
    w.u8(0);
    w.u8(block.stillCount);
    for (std::size_t k = 0; k < block.stillCount; ++k) {
        const ConfigRecord* config = configOf(document, block.stillConfig[k]);
        if (config == nullptr) {
            w.fail(DescriptorMessage::MissingConfig);
            return;
        }
        w.u16(config->outputWidth);
        w.u16(config->outputHeight);
    }
    // bNumCompressionPattern 0.
    w.u8(0);
    w.end(start);
}

void writeColorMatching(DescriptorWriter& w) {
    const std::size_t start = w.begin(usb::kClassInterface);
    w.u8(usb::kVsColorFormat);
    w.u8(1); // BT.709
    w.u8(1); // BT.709
    w.u8(4); // SMPTE 170M
    w.end(start);
}

void writeAlternates(DescriptorWriter& w, Speed speed) {
    // Alternates are numbered from 1 in the order of the speed's packet sizes; alternate 0, with
    // no endpoint, comes from WriteVideoStreaming.
    std::uint8_t alternate = 0;
    for (std::uint16_t packetSize :
         descriptor_data::kStreamingPacketSizes[static_cast<std::size_t>(speed)]) {
        WriteInterface(w, kStreamingInterface, ++alternate, 1, usb::kStreamingSubclass, 0);
        const std::size_t start = w.begin(usb::kEndpoint);
        w.u8(kVideoEndpoint);
        w.u8(0x05); // isochronous, asynchronous
        w.u16(packetSize);
        w.u8(1);
        w.end(start);
    }
}

} // namespace

std::uint32_t Fps10(std::uint16_t interval) {
    // The product is at most 65,535 × 256 = 16,776,960, so it fits 32 bits; interval 65,535 gives
    // 5, interval 1 gives 390,625.
    return 100'000'000u / (static_cast<std::uint32_t>(interval) * 256u);
}

std::uint32_t CutTo32Bits(double value) {
    // The negated test sends NaN to 0 as well as zero and negative values.
    if (!(value > 0))
        return 0;
    // Anything from 4,294,967,295 up, infinity included, gives that maximum.
    if (value >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

void WriteVideoStreaming(DescriptorWriter& w, const DescriptorInputs& in,
                         const TimingTableDocument& document, Speed speed) {
    const SpeedBlock& block = document.speed(speed);
    const std::size_t formatCount = block.formatCount;
    // More formats than the block's arrays hold fail before anything is written.
    if (formatCount > kFormatsPerSpeed) {
        w.fail(DescriptorMessage::FormatCount);
        return;
    }
    std::array<FormatType, kFormatsPerSpeed> types{};
    bool stills = false;
    for (std::size_t p = 1; p <= formatCount; ++p) {
        const auto type = typeAt(block, p);
        if (!type) {
            w.fail(DescriptorMessage::FormatWithoutType);
            return;
        }
        types[p - 1] = *type;
        // Whether any format has stills alone decides whether the still method bits are read.
        stills = stills || block.formats[p - 1].stillCount > 0;
    }
    // Example: bVideoMode 0x08 gives method 2; the method is 0 whenever no format has stills.
    const auto stillMethod =
        static_cast<std::uint8_t>(stills ? (in.value(f::bVideoMode) >> kStillMethodShift) & 3 : 0);

    WriteInterface(w, kStreamingInterface, 0, 0, usb::kStreamingSubclass, VideoStringIndex(in));

    const std::size_t header = w.begin(usb::kClassInterface);
    w.u8(usb::kVsInputHeader);
    w.u8(static_cast<std::uint8_t>(formatCount));
    // Position of wTotalLength; the 0 written next is patched after color matching.
    const std::size_t total = w.size();
    w.u16(0);
    w.u8(kVideoEndpoint);
    w.u8(0);
    w.u8(kOutputTerminalId);
    w.u8(stillMethod);
    // bTriggerSupport and bTriggerUsage from bits 2 and 3 of bKeyUsage.
    w.u8(in.bit(f::bKeyUsage, 2) ? 1 : 0);
    w.u8(in.bit(f::bKeyUsage, 3) ? 1 : 0);
    // bControlSize 1, then one zero bmaControls byte per format.
    w.u8(1);
    for (std::size_t p = 0; p < formatCount; ++p)
        w.u8(0);
    w.end(header);

    for (std::size_t p = 1; p <= formatCount; ++p) {
        const FormatBlock& format = block.formats[p - 1];
        writeFormat(w, in, types[p - 1], speed, p, format.videoCount);
        for (std::size_t m = 1; m <= format.videoCount; ++m)
            writeFrame(w, document, types[p - 1], speed, p, m);
        // Still image descriptors only for method 2, and only for formats that have stills.
        if (stillMethod == kStillMethodWithDescriptors && format.stillCount > 0)
            writeStills(w, document, format);
    }
    writeColorMatching(w);
    // The count runs from the header through color matching; the alternates after it are outside.
    w.patch16(total, static_cast<std::uint16_t>(w.size() - header));

    writeAlternates(w, speed);
}

} // namespace tindrel
