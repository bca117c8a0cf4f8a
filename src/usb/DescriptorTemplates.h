#pragma once

#include "usb/DescriptorInputs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The fixed parts of the generated descriptors: GUIDs, packet sizes and the audio and HID
// templates that the generator copies and patches.
namespace tindrel::descriptor_data {

using Bytes = std::span<const std::uint8_t>;
using Guid = std::array<std::uint8_t, 16>;

inline constexpr Guid kExtensionUnit1Guid{0x70, 0x33, 0xF0, 0x28, 0x11, 0x63, 0x2E, 0x4A,
                                          0xBA, 0x2C, 0x68, 0x90, 0xEB, 0x33, 0x40, 0x16};
inline constexpr Guid kExtensionUnit2Guid{0x3F, 0xAE, 0x12, 0x28, 0xD7, 0xBC, 0x11, 0x4E,
                                          0xA3, 0x57, 0x6F, 0x1E, 0xDE, 0xF7, 0xD6, 0x1D};
inline constexpr Guid kYuy2Guid{0x59, 0x55, 0x59, 0x32, 0x00, 0x00, 0x10, 0x00,
                                0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
inline constexpr Guid kRawGuid{0xAC, 0x33, 0x9F, 0x95, 0xBE, 0x1D, 0x49, 0x48,
                               0x8F, 0xB8, 0x58, 0x3F, 0x78, 0x1A, 0x30, 0xA8};

// The unit written when the block names no extension unit (count 0 or 0xFF): unit 1's GUID with
// these controls.
inline constexpr std::uint16_t kDefaultExtensionUnitControls = 0x000F;

// wMaxPacketSize of the video streaming alternates 1 to 6, by speed (High, Full).
inline constexpr std::array<std::array<std::uint16_t, 6>, 2> kStreamingPacketSizes{{
    {0x0080, 0x0100, 0x0320, 0x0B20, 0x1320, 0x1400},
    {0x0080, 0x0100, 0x0200, 0x0258, 0x0358, 0x03BC},
}};

// Audio function.
inline constexpr std::uint8_t kAudioAssociation[] = {0x08, 0x0B, 0x02, 0x03,
                                                     0x01, 0x00, 0x00, 0x04};
inline constexpr std::uint8_t kAudioControlInterface[] = {0x09, 0x04, 0x02, 0x00, 0x00,
                                                          0x01, 0x01, 0x00, 0x04};
// The class header naming both streaming interfaces, and the one naming interface 3 only.
inline constexpr std::uint8_t kAudioHeaderTwoStreams[] = {0x0A, 0x24, 0x01, 0x00, 0x01,
                                                          0x0A, 0x00, 0x02, 0x03, 0x04};
inline constexpr std::uint8_t kAudioHeaderOneStream[] = {0x09, 0x24, 0x01, 0x00, 0x01,
                                                         0x09, 0x00, 0x01, 0x03};
inline constexpr std::uint8_t kAudioStreamingAlternate0[] = {0x09, 0x04, 0x00, 0x00, 0x00,
                                                             0x01, 0x02, 0x00, 0x00};
inline constexpr std::uint8_t kAudioStreamingAlternate1[] = {0x09, 0x04, 0x00, 0x01, 0x01,
                                                             0x01, 0x02, 0x00, 0x00};
inline constexpr std::uint8_t kAudioClassEndpoint[] = {0x07, 0x25, 0x01, 0x01, 0x00, 0x00, 0x00};

inline constexpr std::uint8_t kMicInputTerminal[] = {0x0C, 0x24, 0x02, 0x01, 0x01, 0x02,
                                                     0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
inline constexpr std::uint8_t kMicFeatureUnit[] = {0x11, 0x24, 0x06, 0x02, 0x01, 0x02,
                                                   0x01, 0x00, 0x02, 0x00, 0x02, 0x00,
                                                   0x02, 0x00, 0x02, 0x00, 0x00};
inline constexpr std::uint8_t kMicOutputTerminal[] = {0x09, 0x24, 0x03, 0x03, 0x01,
                                                      0x01, 0x00, 0x02, 0x00};
inline constexpr std::uint8_t kMicGeneral[] = {0x07, 0x24, 0x01, 0x03, 0x01, 0x01, 0x00};
// 8000, 11025, 16000, 22050, 24000, 44100 and 48000 Hz.
inline constexpr std::uint8_t kMicFormatHigh[] = {
    0x1D, 0x24, 0x02, 0x01, 0x01, 0x02, 0x10, 0x07, 0x40, 0x1F, 0x00, 0x11, 0x2B, 0x00, 0x80,
    0x3E, 0x00, 0x22, 0x56, 0x00, 0xC0, 0x5D, 0x00, 0x44, 0xAC, 0x00, 0x80, 0xBB, 0x00};
// 16000 Hz.
inline constexpr std::uint8_t kMicFormatFull[] = {0x0B, 0x24, 0x02, 0x01, 0x01, 0x02,
                                                  0x10, 0x01, 0x80, 0x3E, 0x00};
inline constexpr std::uint8_t kMicEndpointHigh[] = {0x09, 0x05, 0x84, 0x05, 0x90,
                                                    0x01, 0x04, 0x00, 0x00};
inline constexpr std::uint8_t kMicEndpointFull[] = {0x09, 0x05, 0x84, 0x05, 0x20,
                                                    0x00, 0x04, 0x00, 0x00};

inline constexpr std::uint8_t kSpeakerInputTerminal[] = {0x0C, 0x24, 0x02, 0x04, 0x01, 0x01,
                                                         0x00, 0x02, 0x00, 0x00, 0x00, 0x00};
inline constexpr std::uint8_t kSpeakerFeatureUnit[] = {0x0D, 0x24, 0x06, 0x05, 0x04, 0x02, 0x01,
                                                       0x00, 0x02, 0x00, 0x02, 0x00, 0x00};
inline constexpr std::uint8_t kSpeakerOutputTerminal[] = {0x09, 0x24, 0x03, 0x06, 0x01,
                                                          0x03, 0x00, 0x05, 0x00};
inline constexpr std::uint8_t kSpeakerGeneral[] = {0x07, 0x24, 0x01, 0x04, 0x01, 0x01, 0x00};
// 8000, 16000, 24000 and 48000 Hz, at both speeds.
inline constexpr std::uint8_t kSpeakerFormat[] = {0x14, 0x24, 0x02, 0x01, 0x01, 0x02, 0x10,
                                                  0x04, 0x40, 0x1F, 0x00, 0x80, 0x3E, 0x00,
                                                  0xC0, 0x5D, 0x00, 0x80, 0xBB, 0x00};
inline constexpr std::uint8_t kSpeakerEndpointHigh[] = {0x09, 0x05, 0x05, 0x05, 0x90,
                                                        0x01, 0x04, 0x00, 0x00};
inline constexpr std::uint8_t kSpeakerEndpointFull[] = {0x09, 0x05, 0x05, 0x05, 0x20,
                                                        0x00, 0x04, 0x00, 0x00};

// One direction of the audio function: its terminal chain, its streaming interface and the
// block fields and bAudioMode bits that patch them. Arrays by speed are (High, Full).
struct AudioDirection {
    Bytes inputTerminal;
    Bytes featureUnit;
    Bytes outputTerminal;
    Bytes general;
    std::array<Bytes, 2> format;
    std::array<Bytes, 2> endpoint;
    std::array<ParameterField, 2> sampleFrequencies;
    std::array<ParameterField, 2> packetSize;
    unsigned sixteenBitFlag; // bit of bAudioMode: 16-bit samples (else 8-bit)
    unsigned stereoFlag;     // bit of bAudioMode: two channels (else one)
};

inline constexpr AudioDirection kMicrophone{
    kMicInputTerminal,
    kMicFeatureUnit,
    kMicOutputTerminal,
    kMicGeneral,
    {Bytes(kMicFormatHigh), Bytes(kMicFormatFull)},
    {Bytes(kMicEndpointHigh), Bytes(kMicEndpointFull)},
    {descriptor_field::hsRecordRates, descriptor_field::fsRecordRates},
    {descriptor_field::wHsRec, descriptor_field::wFsRec},
    4,
    5,
};

inline constexpr AudioDirection kSpeaker{
    kSpeakerInputTerminal,
    kSpeakerFeatureUnit,
    kSpeakerOutputTerminal,
    kSpeakerGeneral,
    {Bytes(kSpeakerFormat), Bytes(kSpeakerFormat)},
    {Bytes(kSpeakerEndpointHigh), Bytes(kSpeakerEndpointFull)},
    {descriptor_field::hsPlaybackRates, descriptor_field::fsPlaybackRates},
    {descriptor_field::wHsPlay, descriptor_field::wFsPlay},
    6,
    7,
};

// HID function: interface number, protocol and string, bcdHID and report length, endpoint
// number and interval are patched in.
inline constexpr std::uint8_t kHidInterface[] = {0x09, 0x04, 0x00, 0x00, 0x01,
                                                 0x03, 0x00, 0x00, 0x11};
inline constexpr std::uint8_t kHidClass[] = {0x09, 0x21, 0x00, 0x00, 0x00, 0x01, 0x22, 0x00, 0x00};
inline constexpr std::uint8_t kHidEndpoint[] = {0x07, 0x05, 0x80, 0x03, 0x40, 0x00, 0x00};

// Every template above, for the self-check that each one's length byte is its size.
inline constexpr std::array<Bytes, 25> kAllTemplates{{
    kAudioAssociation,
    kAudioControlInterface,
    kAudioHeaderTwoStreams,
    kAudioHeaderOneStream,
    kAudioStreamingAlternate0,
    kAudioStreamingAlternate1,
    kAudioClassEndpoint,
    kMicInputTerminal,
    kMicFeatureUnit,
    kMicOutputTerminal,
    kMicGeneral,
    kMicFormatHigh,
    kMicFormatFull,
    kMicEndpointHigh,
    kMicEndpointFull,
    kSpeakerInputTerminal,
    kSpeakerFeatureUnit,
    kSpeakerOutputTerminal,
    kSpeakerGeneral,
    kSpeakerFormat,
    kSpeakerEndpointHigh,
    kSpeakerEndpointFull,
    kHidInterface,
    kHidClass,
    kHidEndpoint,
}};

// Interface numbers of the audio streaming interfaces and of HID, from bit 0 (audio), R (bits 1
// and 2; 1 is a microphone) and P (bit 3, speaker) of bAudioMode. Without a streaming interface
// there is no audio function, and HID follows the video function directly.
inline constexpr std::uint8_t kNoInterface = 0xFF;

struct AudioInterfaceRow {
    bool audio;
    std::optional<bool> speaker;    // P; any when empty
    std::optional<bool> microphone; // R == 1; any when empty
    std::uint8_t microphoneInterface;
    std::uint8_t speakerInterface;
    std::uint8_t hidInterface;
};

inline constexpr std::array<AudioInterfaceRow, 5> kAudioInterfaceRows{{
    {false, std::nullopt, std::nullopt, kNoInterface, kNoInterface, 2},
    {true, true, true, 3, 4, 5},
    {true, true, false, kNoInterface, 3, 4},
    {true, false, true, 3, kNoInterface, 4},
    {true, false, false, kNoInterface, kNoInterface, 2},
}};

} // namespace tindrel::descriptor_data
