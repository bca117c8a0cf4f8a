/*
 * Builds the audio function and the HID interface descriptors that follow the video function.
 * Fixed templates are copied into DescriptorCopy buffers, and single bytes are then patched from
 * parameter-block fields read through DescriptorInputs. WriteAudioAndHid gets interface numbers
 * from bAudioMode via AudioInterfacesFor. It then calls writeAudio, which builds both directions
 * with directionOf (and formatOf for the rate list) and writes the association, the control
 * interface, the class header, the terminal chains and the streaming interfaces in that order.
 * writeHid follows when bit 0 of bUSBCtrl is set. Every patch offset counts from the descriptor's
 * first byte, which is its length.
 */
#include "usb/AudioHidDescriptors.h"

#include "usb/DescriptorTemplates.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

namespace f = descriptor_field;
namespace data = descriptor_data;

// Bit positions: kAudioBit and kSpeakerBit are in bAudioMode, kHidBit is in bUSBCtrl, and the two
// string bits are in bStringDisable.
constexpr unsigned kAudioBit = 0;
constexpr unsigned kSpeakerBit = 3;
constexpr unsigned kHidBit = 0;
constexpr unsigned kNoAudioStringsBit = 4;
constexpr unsigned kNoHidStringBit = 5;
// All ones of a 3-byte rate entry, which DescriptorInputs::value also returns for an index past
// the field's count; such an entry is skipped.
constexpr std::uint32_t kEmptyRate = 0xFFFFFF;
// All ones of the 2-byte packet-size field; when read, the endpoint template's own packet size is
// kept.
constexpr std::uint16_t kUnsetPacketSize = 0xFFFF;

// A copy of a template, patched in place. Templates and the formats built from a rate list (at
// most 15 rates) are well below its capacity.
class DescriptorCopy {
public:
    // size_ is the smaller of the source length and the 64-byte capacity, and only that many bytes
    // are copied.
    explicit DescriptorCopy(data::Bytes source) : size_(std::min(source.size(), bytes_.size())) {
        std::copy_n(source.begin(), size_, bytes_.begin());
    }
    // Writes at or past the copied size are ignored, so a patch offset beyond a short template
    // changes nothing.
    void set(std::size_t at, std::uint8_t value) {
        if (at < size_)
            bytes_[at] = value;
    }
    // Shortens the descriptor to length bytes, the last of them 0.
    void cut(std::size_t length) {
        // A zero length or one longer than the current size is ignored, so the descriptor can only
        // shrink. Byte 0 is rewritten so the length byte matches the new size. Example: cut(11) on
        // the 17-byte microphone feature unit leaves 11 bytes, with byte 0 = 11 and byte 10 = 0.
        if (length == 0 || length > size_)
            return;
        size_ = length;
        bytes_[0] = static_cast<std::uint8_t>(length);
        bytes_[length - 1] = 0;
    }
    std::size_t size() const { return size_; }
    // A view into this object's own buffer, valid only while the copy lives, so it must be handed
    // to the writer before the copy goes out of scope.
    data::Bytes bytes() const { return {bytes_.data(), size_}; }

private:
    std::array<std::uint8_t, 64> bytes_{};
    std::size_t size_;
};

// The format type descriptor: from the speed's sample-frequency list, or the template when the
// list is empty.
DescriptorCopy formatOf(const data::AudioDirection& direction, const DescriptorInputs& in,
                        std::size_t speed) {
    // speed selects the entry of the direction's (High, Full) arrays, here the block field that
    // holds that speed's rate list.
    const ParameterField& list = direction.sampleFrequencies[speed];
    std::array<std::uint8_t, 64> built{};
    std::size_t count = 0;
    // Rates start at offset 8, after the 8-byte head filled in below, and each takes 3 bytes, low
    // byte first. With 8000 and 16000 Hz present, at ends at 14 and count at 2. All 15 rates need
    // at most 53 bytes, within the 64-byte buffer.
    std::size_t at = 8;
    for (std::size_t i = 0; i < list.count; ++i) {
        const std::uint32_t rate = in.value(list, i);
        if (rate == kEmptyRate)
            continue;
        for (unsigned shift : {0u, 8u, 16u})
            built[at++] = static_cast<std::uint8_t>(rate >> shift);
        ++count;
    }
    // With no usable rate the speed's fixed template is copied instead; directionOf still patches
    // its channels and bit depth.
    if (count == 0)
        return DescriptorCopy(direction.format[speed]);
    // Byte 0 is the total length and byte 7 the number of rates. Bytes 1 to 6 equal the start of
    // the format templates, which directionOf patches at offsets 4 to 6.
    const std::array<std::uint8_t, 8> head{
        static_cast<std::uint8_t>(at),   0x24, 0x02, 0x01, 0x01, 0x02, 0x10,
        static_cast<std::uint8_t>(count)};
    std::copy(head.begin(), head.end(), built.begin());
    return DescriptorCopy({built.data(), at});
}

// The six descriptors of one audio direction. The first three form the terminal chain that goes
// under the audio control header; the last three belong to the direction's streaming interface.
struct DirectionDescriptors {
    DescriptorCopy inputTerminal;
    DescriptorCopy featureUnit;
    DescriptorCopy outputTerminal;
    DescriptorCopy general;
    DescriptorCopy format;
    DescriptorCopy endpoint;

    // Bytes this direction adds under the audio class header's total length. The size is read
    // after cut(), so a mono feature unit counts its shortened size.
    std::size_t chainSize() const {
        return inputTerminal.size() + featureUnit.size() + outputTerminal.size();
    }
};

DirectionDescriptors directionOf(const data::AudioDirection& direction, const DescriptorInputs& in,
                                 std::size_t speed) {
    DirectionDescriptors d{
        DescriptorCopy(direction.inputTerminal),  DescriptorCopy(direction.featureUnit),
        DescriptorCopy(direction.outputTerminal), DescriptorCopy(direction.general),
        formatOf(direction, in, speed),           DescriptorCopy(direction.endpoint[speed])};
    // With the 16-bit bit clear, offset 5 of the general descriptor (wFormatTag in the AS_GENERAL
    // layout) is patched. The format descriptor gets subframe size 1 at offset 5 and bit
    // resolution 8 at offset 6.
    if (!in.bit(f::bAudioMode, direction.sixteenBitFlag)) {
        d.general.set(5, 0x02); // 8-bit PCM
        d.format.set(5, 1);
        d.format.set(6, 8);
    }
    // The channel count goes to bNrChannels of the input terminal (offset 7) and of the format
    // (offset 4). It also sizes the feature unit: mono cuts it to 11 bytes, stereo to 13.
    const std::uint8_t channels = in.bit(f::bAudioMode, direction.stereoFlag) ? 2 : 1;
    d.inputTerminal.set(7, channels);
    d.featureUnit.cut(9 + 2u * channels); // master control, one control per channel, iFeature
    d.format.set(4, channels);
    // The block field is big-endian and the descriptor's wMaxPacketSize is little-endian, so the
    // low byte is written first. Example: 0x0190 puts 0x90 at offset 4 and 0x01 at offset 5.
    const auto packetSize = static_cast<std::uint16_t>(in.value(direction.packetSize[speed]));
    if (packetSize != kUnsetPacketSize) {
        d.endpoint.set(4, static_cast<std::uint8_t>(packetSize));
        d.endpoint.set(5, static_cast<std::uint8_t>(packetSize >> 8));
    }
    return d;
}

void writeStreamingInterface(DescriptorWriter& w, const DirectionDescriptors& d,
                             std::uint8_t number) {
    // Alternates 0 and 1 both get the interface number at offset 2. The class descriptors follow
    // alternate 1 only, because they are written after both.
    for (data::Bytes alternate : {data::Bytes(data::kAudioStreamingAlternate0),
                                  data::Bytes(data::kAudioStreamingAlternate1)}) {
        DescriptorCopy copy(alternate);
        copy.set(2, number);
        w.bytes(copy.bytes());
    }
    w.bytes(d.general.bytes());
    w.bytes(d.format.bytes());
    w.bytes(d.endpoint.bytes());
    w.bytes(data::kAudioClassEndpoint);
}

// Returns the interfaces written: the control interface and one or two streaming interfaces.
std::uint8_t writeAudio(DescriptorWriter& w, const DescriptorInputs& in, std::size_t speed,
                        const AudioInterfaces& numbers) {
    const bool microphone = numbers.microphone != data::kNoInterface;
    const bool speaker = numbers.speaker != data::kNoInterface;
    const bool both = microphone && speaker;
    // One bit of bStringDisable clears two string indexes: iFunction of the association (offset 7)
    // and iInterface of the control interface (offset 8).
    const bool noStrings = in.bit(f::bStringDisable, kNoAudioStringsBit);

    DescriptorCopy association(data::kAudioAssociation);
    // The association's interface count: the control interface plus one or two streaming
    // interfaces.
    association.set(3, both ? 3 : 2);
    DescriptorCopy control(data::kAudioControlInterface);
    if (noStrings) {
        association.set(7, 0);
        control.set(8, 0);
    }
    DescriptorCopy header(both ? data::Bytes(data::kAudioHeaderTwoStreams)
                               : data::Bytes(data::kAudioHeaderOneStream));
    // Both directions are built whatever the mode; only the present ones are counted in classTotal
    // and written.
    const DirectionDescriptors mic = directionOf(data::kMicrophone, in, speed);
    const DirectionDescriptors spk = directionOf(data::kSpeaker, in, speed);
    // The class header's total covers the header and the terminal chains written right after it,
    // not the streaming interfaces. Example: both directions in mono give 10 + (12 + 11 + 9) * 2 =
    // 74.
    const std::size_t classTotal =
        header.size() + (microphone ? mic.chainSize() : 0) + (speaker ? spk.chainSize() : 0);
    // Only the low byte at offset 5 is written, and offset 6 keeps the template's 0. The largest
    // total reachable here is 10 + (12 + 13 + 9) * 2 = 78.
    header.set(5, static_cast<std::uint8_t>(classTotal));

    w.bytes(association.bytes());
    w.bytes(control.bytes());
    w.bytes(header.bytes());
    // The microphone chain goes first, then the speaker's, matching the order of the streaming
    // interfaces written below.
    for (const auto* chain : {microphone ? &mic : nullptr, speaker ? &spk : nullptr}) {
        if (chain == nullptr)
            continue;
        w.bytes(chain->inputTerminal.bytes());
        w.bytes(chain->featureUnit.bytes());
        w.bytes(chain->outputTerminal.bytes());
    }
    if (microphone)
        writeStreamingInterface(w, mic, numbers.microphone);
    if (speaker)
        writeStreamingInterface(w, spk, numbers.speaker);
    // The only caller in this file calls this with at least one streaming interface, so "not both"
    // means exactly one: control plus one streaming interface.
    return both ? 3 : 2;
}

// Interface patches: number at offset 2, protocol at 7, string index at 8. Class descriptor:
// bcdHID low then high byte at 2 and 3, and the report length from offset 7. Endpoint: address at
// 2 with bit 7 set for an IN endpoint, and interval at 6.
void writeHid(DescriptorWriter& w, const DescriptorInputs& in, std::uint8_t number) {
    DescriptorCopy interface(data::kHidInterface);
    interface.set(2, number);
    interface.set(7, static_cast<std::uint8_t>(in.value(f::bHID_Protocol)));
    if (in.bit(f::bStringDisable, kNoHidStringBit))
        interface.set(8, 0);
    DescriptorCopy hid(data::kHidClass);
    const std::uint32_t bcdHid = in.value(f::wbcdHID);
    hid.set(2, static_cast<std::uint8_t>(bcdHid));
    hid.set(3, static_cast<std::uint8_t>(bcdHid >> 8));
    hid.set(7, static_cast<std::uint8_t>(in.value(f::wHID_RPT_LEN)));
    DescriptorCopy endpoint(data::kHidEndpoint);
    endpoint.set(2, static_cast<std::uint8_t>(0x80 | in.value(f::bHID_EP_IDX)));
    endpoint.set(6, static_cast<std::uint8_t>(in.value(f::bHID_INTITV)));
    w.bytes(interface.bytes());
    w.bytes(hid.bytes());
    w.bytes(endpoint.bytes());
}

// An empty wanted value is a wildcard that matches either state.
bool matches(const std::optional<bool>& wanted, bool actual) {
    return !wanted || *wanted == actual;
}

} // namespace

// The microphone counts only when bits 1 and 2 read exactly 1; values 0, 2 and 3 mean none.
// Example: 0x0B sets bits 0 and 3, and its bits 1 and 2 read 1, so the row with both directions
// matches and gives microphone 3, speaker 4 and HID 5. The first row ignores both directions, so
// any mode with bit 0 clear gives no streaming interface and HID 2.
AudioInterfaces AudioInterfacesFor(std::uint8_t audioMode) {
    const bool audio = (audioMode >> kAudioBit) & 1;
    const bool speaker = (audioMode >> kSpeakerBit) & 1;
    const bool microphone = ((audioMode >> 1) & 3) == 1;
    for (const data::AudioInterfaceRow& row : data::kAudioInterfaceRows) {
        if (row.audio == audio && matches(row.speaker, speaker) &&
            matches(row.microphone, microphone))
            return {row.microphoneInterface, row.speakerInterface, row.hidInterface};
    }
    // The rows cover every mode (their test walks all 256); the first row is the mode without
    // audio.
    const data::AudioInterfaceRow& none = data::kAudioInterfaceRows.front();
    return {none.microphoneInterface, none.speakerInterface, none.hidInterface};
}

std::uint8_t WriteAudioAndHid(DescriptorWriter& w, const DescriptorInputs& in, Speed speed) {
    const AudioInterfaces numbers =
        AudioInterfacesFor(static_cast<std::uint8_t>(in.value(f::bAudioMode)));
    std::uint8_t added = 0;
    // Bit 0 of bAudioMode alone, with neither direction, writes no audio descriptors at all; HID
    // then takes number 2 from the last row.
    if (numbers.microphone != data::kNoInterface || numbers.speaker != data::kNoInterface)
        added = writeAudio(w, in, static_cast<std::size_t>(speed), numbers);
    // HID takes the row's number whether or not audio was written, so it comes after the audio
    // interfaces when there are any.
    if (in.bit(f::bUSBCtrl, kHidBit)) {
        writeHid(w, in, numbers.hid);
        ++added;
    }
    return added;
}

} // namespace tindrel
