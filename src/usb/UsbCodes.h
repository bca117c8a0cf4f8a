/*
 * Byte constants for USB descriptors: descriptor types, the audio and video interface class and
 * subclass codes, and the class-specific subtypes of video control, video streaming, audio control
 * and audio streaming descriptors. Subtype values repeat across groups (0x01 is kVcHeader,
 * kVsInputHeader, kAcHeader, kAsGeneral and kAsEndpointGeneral), so a subtype means something only
 * next to its descriptor type and interface.
 */
#pragma once

#include <cstdint>

// Descriptor types and class codes that the generator writes and the walker reads.
namespace tindrel::usb {

inline constexpr std::uint8_t kConfiguration = 0x02;
inline constexpr std::uint8_t kInterface = 0x04;
inline constexpr std::uint8_t kEndpoint = 0x05;
inline constexpr std::uint8_t kInterfaceAssociation = 0x0B;
inline constexpr std::uint8_t kHid = 0x21;
inline constexpr std::uint8_t kClassInterface = 0x24;
inline constexpr std::uint8_t kClassEndpoint = 0x25;

inline constexpr std::uint8_t kAudioClass = 0x01;
inline constexpr std::uint8_t kVideoClass = 0x0E;
inline constexpr std::uint8_t kControlSubclass = 0x01;   // audio and video control
inline constexpr std::uint8_t kStreamingSubclass = 0x02; // audio and video streaming
// Written as the function subclass of the video interface association descriptor.
inline constexpr std::uint8_t kVideoInterfaceCollection = 0x03;

// Video control subtypes.
inline constexpr std::uint8_t kVcHeader = 0x01;
inline constexpr std::uint8_t kVcInputTerminal = 0x02;
inline constexpr std::uint8_t kVcOutputTerminal = 0x03;
inline constexpr std::uint8_t kVcProcessingUnit = 0x05;
inline constexpr std::uint8_t kVcExtensionUnit = 0x06;
// Same value as kVcOutputTerminal, but it follows a kClassEndpoint descriptor type, not
// kClassInterface.
inline constexpr std::uint8_t kVcEndpointInterrupt = 0x03;

// Video streaming subtypes.
inline constexpr std::uint8_t kVsInputHeader = 0x01;
inline constexpr std::uint8_t kVsStillImageFrame = 0x03;
inline constexpr std::uint8_t kVsFormatUncompressed = 0x04;
inline constexpr std::uint8_t kVsFrameUncompressed = 0x05;
inline constexpr std::uint8_t kVsFormatMjpeg = 0x06;
inline constexpr std::uint8_t kVsFrameMjpeg = 0x07;
inline constexpr std::uint8_t kVsColorFormat = 0x0D;

// Audio control and streaming subtypes.
inline constexpr std::uint8_t kAcHeader = 0x01;
inline constexpr std::uint8_t kAcInputTerminal = 0x02;
inline constexpr std::uint8_t kAcOutputTerminal = 0x03;
inline constexpr std::uint8_t kAcFeatureUnit = 0x06;
inline constexpr std::uint8_t kAsGeneral = 0x01;
inline constexpr std::uint8_t kAsFormatType = 0x02;
inline constexpr std::uint8_t kAsEndpointGeneral = 0x01;

} // namespace tindrel::usb
