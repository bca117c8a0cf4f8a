/*
 * Describes how known USB descriptors split into named fields for display. Each kX array lists the
 * fields after the length, type and subtype bytes, and kLayouts ties each array to a descriptor
 * type, an interface context and an optional subtype. ContextOfInterface turns an interface's
 * class and subclass into the context under which later class-specific descriptors are looked up.
 * FindDescriptorLayout returns the first kLayouts entry that fits, and FieldWidth gives the bytes
 * per field kind. The order of kLayouts matters because the search stops at the first match.
 */
#include "usb/DescriptorLayouts.h"

#include "usb/UsbCodes.h"

#include <array>

namespace tindrel {
namespace {

using K = FieldKind;
using L = FieldLayout;
using C = InterfaceContext;

constexpr L kConfiguration[] = {
    {"wTotalLength", K::Dec16},  {"bNumInterfaces", K::Dec8}, {"bConfigurationValue", K::Dec8},
    {"iConfiguration", K::Dec8}, {"bmAttributes", K::Hex8},   {"bMaxPower", K::Dec8},
};
// Standard descriptors have no subtype byte, so their fields start at offset 2. Here
// bInterfaceNumber sits at 2 and iInterface at 8, the offsets that the audio and HID writer
// patches.
constexpr L kInterface[] = {
    {"bInterfaceNumber", K::Dec8}, {"bAlternateSetting", K::Dec8},  {"bNumEndpoints", K::Dec8},
    {"bInterfaceClass", K::Hex8},  {"bInterfaceSubClass", K::Hex8}, {"bInterfaceProtocol", K::Hex8},
    {"iInterface", K::Dec8},
};
// The plain endpoint layout. An endpoint met inside an audio streaming interface gets
// kAudioEndpoint instead, which adds bRefresh and bSynchAddress.
constexpr L kEndpoint[] = {
    {"bEndpointAddress", K::Hex8},
    {"bmAttributes", K::Hex8},
    {"wMaxPacketSize", K::Hex16},
    {"bInterval", K::Dec8},
};
constexpr L kAudioEndpoint[] = {
    {"bEndpointAddress", K::Hex8}, {"bmAttributes", K::Hex8}, {"wMaxPacketSize", K::Hex16},
    {"bInterval", K::Dec8},        {"bRefresh", K::Dec8},     {"bSynchAddress", K::Hex8},
};
constexpr L kAssociation[] = {
    {"bFirstInterface", K::Dec8},   {"bInterfaceCount", K::Dec8},   {"bFunctionClass", K::Hex8},
    {"bFunctionSubClass", K::Hex8}, {"bFunctionProtocol", K::Hex8}, {"iFunction", K::Dec8},
};
// bDescriptorType repeats bNumDescriptors times together with the wDescriptorLength after it
// (group 2). With bNumDescriptors 1 the pair appears once, taking bytes 6 to 8.
constexpr L kHid[] = {
    {"bcdHID", K::Hex16},
    {"bCountryCode", K::Dec8},
    {"bNumDescriptors", K::Dec8},
    {"bDescriptorType", K::Hex8, "bNumDescriptors", {}, 2},
    {"wDescriptorLength", K::Dec16},
};

// baInterfaceNr repeats bInCollection times, one byte each; with bInCollection 2 the header lists
// two interface numbers.
constexpr L kVcHeader[] = {
    {"bcdUVC", K::Hex16},
    {"wTotalLength", K::Dec16},
    {"dwClockFrequency", K::Dec32},
    {"bInCollection", K::Dec8},
    {"baInterfaceNr", K::Dec8, "bInCollection"},
};
// bmControls takes bControlSize entries, each shown as one hex byte.
constexpr L kVcCameraTerminal[] = {
    {"bTerminalID", K::Dec8},
    {"wTerminalType", K::Hex16},
    {"bAssocTerminal", K::Dec8},
    {"iTerminal", K::Dec8},
    {"wObjectiveFocalLengthMin", K::Dec16},
    {"wObjectiveFocalLengthMax", K::Dec16},
    {"wOcularFocalLength", K::Dec16},
    {"bControlSize", K::Dec8},
    {"bmControls", K::Hex8, "bControlSize"},
};
constexpr L kVcOutputTerminal[] = {
    {"bTerminalID", K::Dec8}, {"wTerminalType", K::Hex16}, {"bAssocTerminal", K::Dec8},
    {"bSourceID", K::Dec8},   {"iTerminal", K::Dec8},
};
constexpr L kVcProcessingUnit[] = {
    {"bUnitID", K::Dec8},
    {"bSourceID", K::Dec8},
    {"wMaxMultiplier", K::Dec16},
    {"bControlSize", K::Dec8},
    {"bmControls", K::Hex8, "bControlSize"},
    {"iProcessing", K::Dec8},
};
// Two counted arrays: baSourceID is sized by bNrInPins and bmControls by bControlSize. Each count
// field comes earlier in the list than the array it sizes.
constexpr L kVcExtensionUnit[] = {
    {"bUnitID", K::Dec8},
    {"guidExtensionCode", K::Guid},
    {"bNumControls", K::Dec8},
    {"bNrInPins", K::Dec8},
    {"baSourceID", K::Dec8, "bNrInPins"},
    {"bControlSize", K::Dec8},
    {"bmControls", K::Hex8, "bControlSize"},
    {"iExtension", K::Dec8},
};
constexpr L kVcInterruptEndpoint[] = {{"wMaxTransferSize", K::Dec16}};

// bmaControls has bNumFormats times bControlSize one-byte entries; for 2 formats with bControlSize
// 1 that is 2 bytes.
constexpr L kVsInputHeader[] = {
    {"bNumFormats", K::Dec8},      {"wTotalLength", K::Dec16},
    {"bEndpointAddress", K::Hex8}, {"bmInfo", K::Hex8},
    {"bTerminalLink", K::Dec8},    {"bStillCaptureMethod", K::Dec8},
    {"bTriggerSupport", K::Dec8},  {"bTriggerUsage", K::Dec8},
    {"bControlSize", K::Dec8},     {"bmaControls", K::Hex8, "bNumFormats", "bControlSize"},
};
// wWidth and wHeight repeat as a pair bNumImageSizePatterns times; bCompression then repeats by
// its own count.
constexpr L kVsStillFrame[] = {
    {"bEndpointAddress", K::Hex8},
    {"bNumImageSizePatterns", K::Dec8},
    {"wWidth", K::Dec16, "bNumImageSizePatterns", {}, 2},
    {"wHeight", K::Dec16},
    {"bNumCompressionPattern", K::Dec8},
    {"bCompression", K::Dec8, "bNumCompressionPattern"},
};
constexpr L kVsFormatUncompressed[] = {
    {"bFormatIndex", K::Dec8},  {"bNumFrameDescriptors", K::Dec8}, {"guidFormat", K::Guid},
    {"bBitsPerPixel", K::Dec8}, {"bDefaultFrameIndex", K::Dec8},   {"bAspectRatioX", K::Dec8},
    {"bAspectRatioY", K::Dec8}, {"bmInterlaceFlags", K::Hex8},     {"bCopyProtect", K::Dec8},
};
constexpr L kVsFormatMjpeg[] = {
    {"bFormatIndex", K::Dec8},       {"bNumFrameDescriptors", K::Dec8}, {"bmFlags", K::Hex8},
    {"bDefaultFrameIndex", K::Dec8}, {"bAspectRatioX", K::Dec8},        {"bAspectRatioY", K::Dec8},
    {"bmInterlaceFlags", K::Hex8},   {"bCopyProtect", K::Dec8},
};
// The uncompressed and the MJPEG frame entries of kLayouts share this list. dwFrameInterval
// repeats bFrameIntervalType times, 4 bytes each.
constexpr L kVsFrame[] = {
    {"bFrameIndex", K::Dec8},
    {"bmCapabilities", K::Hex8},
    {"wWidth", K::Dec16},
    {"wHeight", K::Dec16},
    {"dwMinBitRate", K::Dec32},
    {"dwMaxBitRate", K::Dec32},
    {"dwMaxVideoFrameBufferSize", K::Dec32},
    {"dwDefaultFrameInterval", K::Dec32},
    {"bFrameIntervalType", K::Dec8},
    {"dwFrameInterval", K::Dec32, "bFrameIntervalType"},
};
constexpr L kVsColorFormat[] = {
    {"bColorPrimaries", K::Dec8},
    {"bTransferCharacteristics", K::Dec8},
    {"bMatrixCoefficients", K::Dec8},
};

constexpr L kAcHeader[] = {
    {"bcdADC", K::Hex16},
    {"wTotalLength", K::Dec16},
    {"bInCollection", K::Dec8},
    {"baInterfaceNr", K::Dec8, "bInCollection"},
};
constexpr L kAcInputTerminal[] = {
    {"bTerminalID", K::Dec8}, {"wTerminalType", K::Hex16},  {"bAssocTerminal", K::Dec8},
    {"bNrChannels", K::Dec8}, {"wChannelConfig", K::Hex16}, {"iChannelNames", K::Dec8},
    {"iTerminal", K::Dec8},
};
constexpr L kAcOutputTerminal[] = {
    {"bTerminalID", K::Dec8}, {"wTerminalType", K::Hex16}, {"bAssocTerminal", K::Dec8},
    {"bSourceID", K::Dec8},   {"iTerminal", K::Dec8},
};
// bmaControls has no count field: its 2-byte entries repeat until only iFeature's byte is left. A
// 13-byte feature unit leaves 13 - 3 - 3 - 1 = 6 bytes, so three entries; the 11-byte mono form
// gives two.
constexpr L kAcFeatureUnit[] = {
    {"bUnitID", K::Dec8},      {"bSourceID", K::Dec8},
    {"bControlSize", K::Dec8}, {"bmaControls", K::Hex16, kRestOfDescriptor},
    {"iFeature", K::Dec8},
};
constexpr L kAsGeneral[] = {
    {"bTerminalLink", K::Dec8},
    {"bDelay", K::Dec8},
    {"wFormatTag", K::Hex16},
};
// tSamFreq repeats bSamFreqType times, 3 bytes each. This matches the rate list that the audio
// writer builds from offset 8.
constexpr L kAsFormatType[] = {
    {"bFormatType", K::Dec8},    {"bNrChannels", K::Dec8},  {"bSubframeSize", K::Dec8},
    {"bBitResolution", K::Dec8}, {"bSamFreqType", K::Dec8}, {"tSamFreq", K::Dec24, "bSamFreqType"},
};
constexpr L kAsEndpointGeneral[] = {
    {"bmAttributes", K::Hex8},
    {"bLockDelayUnits", K::Dec8},
    {"wLockDelay", K::Dec16},
};

// The audio streaming endpoint must stay before the plain endpoint, whose None context fits
// everywhere and would otherwise always be found first. The trailing true marks the three headers
// whose wTotalLength spans the class descriptors after them.
constexpr std::array<DescriptorLayout, 26> kLayouts{{
    {usb::kConfiguration, C::None, std::nullopt, "Configuration Descriptor", kConfiguration},
    {usb::kInterface, C::None, std::nullopt, "Interface Descriptor", kInterface},
    {usb::kEndpoint, C::AudioStreaming, std::nullopt, "Endpoint Descriptor (audio)",
     kAudioEndpoint},
    {usb::kEndpoint, C::None, std::nullopt, "Endpoint Descriptor", kEndpoint},
    {usb::kInterfaceAssociation, C::None, std::nullopt, "Interface Association", kAssociation},
    {usb::kClassInterface, C::VideoControl, usb::kVcHeader,
     "VideoControl Interface Descriptor (HEADER)", kVcHeader, true},
    {usb::kClassInterface, C::VideoControl, usb::kVcInputTerminal,
     "VideoControl Interface Descriptor (INPUT_TERMINAL)", kVcCameraTerminal},
    {usb::kClassInterface, C::VideoControl, usb::kVcOutputTerminal,
     "VideoControl Interface Descriptor (OUTPUT_TERMINAL)", kVcOutputTerminal},
    {usb::kClassInterface, C::VideoControl, usb::kVcProcessingUnit,
     "VideoControl Interface Descriptor (PROCESSING_UNIT)", kVcProcessingUnit},
    {usb::kClassInterface, C::VideoControl, usb::kVcExtensionUnit,
     "VideoControl Interface Descriptor (EXTENSION_UNIT)", kVcExtensionUnit},
    {usb::kClassEndpoint, C::VideoControl, usb::kVcEndpointInterrupt,
     "VideoControl Endpoint Descriptor (EP_INTERRUPT)", kVcInterruptEndpoint},
    {usb::kClassInterface, C::VideoStreaming, usb::kVsInputHeader,
     "VideoStreaming Interface Descriptor (INPUT_HEADER)", kVsInputHeader, true},
    {usb::kClassInterface, C::VideoStreaming, usb::kVsStillImageFrame,
     "VideoStreaming Interface Descriptor (STILL_IMAGE_FRAME)", kVsStillFrame},
    {usb::kClassInterface, C::VideoStreaming, usb::kVsFormatUncompressed,
     "VideoStreaming Interface Descriptor (FORMAT_UNCOMPRESSED)", kVsFormatUncompressed},
    {usb::kClassInterface, C::VideoStreaming, usb::kVsFrameUncompressed,
     "VideoStreaming Interface Descriptor (FRAME_UNCOMPRESSED)", kVsFrame},
    {usb::kClassInterface, C::VideoStreaming, usb::kVsFormatMjpeg,
     "VideoStreaming Interface Descriptor (FORMAT_MJPEG)", kVsFormatMjpeg},
    {usb::kClassInterface, C::VideoStreaming, usb::kVsFrameMjpeg,
     "VideoStreaming Interface Descriptor (FRAME_MJPEG)", kVsFrame},
    {usb::kClassInterface, C::VideoStreaming, usb::kVsColorFormat,
     "VideoStreaming Interface Descriptor (COLORFORMAT)", kVsColorFormat},
    {usb::kClassInterface, C::AudioControl, usb::kAcHeader,
     "AudioControl Interface Descriptor (HEADER)", kAcHeader, true},
    {usb::kClassInterface, C::AudioControl, usb::kAcInputTerminal,
     "AudioControl Interface Descriptor (INPUT_TERMINAL)", kAcInputTerminal},
    {usb::kClassInterface, C::AudioControl, usb::kAcOutputTerminal,
     "AudioControl Interface Descriptor (OUTPUT_TERMINAL)", kAcOutputTerminal},
    {usb::kClassInterface, C::AudioControl, usb::kAcFeatureUnit,
     "AudioControl Interface Descriptor (FEATURE_UNIT)", kAcFeatureUnit},
    {usb::kClassInterface, C::AudioStreaming, usb::kAsGeneral,
     "AudioStreaming Interface Descriptor (AS_GENERAL)", kAsGeneral},
    {usb::kClassInterface, C::AudioStreaming, usb::kAsFormatType,
     "AudioStreaming Interface Descriptor (FORMAT_TYPE)", kAsFormatType},
    {usb::kClassEndpoint, C::AudioStreaming, usb::kAsEndpointGeneral,
     "AudioStreaming Endpoint Descriptor (EP_GENERAL)", kAsEndpointGeneral},
    {usb::kHid, C::None, std::nullopt, "HID Device Descriptor", kHid},
}};

// None is a wildcard, so standard descriptors match inside any interface.
bool contextFits(const DescriptorLayout& layout, InterfaceContext context) {
    return layout.context == C::None || layout.context == context;
}

} // namespace

const std::span<const DescriptorLayout> kDescriptorLayouts{kLayouts};

// A layout without a subtype ignores the subtype argument. Example: usb::kEndpoint in the
// AudioStreaming context hits the audio endpoint entry. In VideoControl it passes over that entry
// and takes the plain one. The pointer refers into the static table and stays valid for the whole
// run.
const DescriptorLayout* FindDescriptorLayout(std::uint8_t type, InterfaceContext context,
                                             std::uint8_t subtype) {
    for (const DescriptorLayout& layout : kLayouts) {
        if (layout.type == type && contextFits(layout, context) &&
            (!layout.subtype || *layout.subtype == subtype))
            return &layout;
    }
    return nullptr;
}

// Only the video and audio classes with the control or streaming subclass get their own context.
// Anything else is Other, under which only layouts with context None match.
InterfaceContext ContextOfInterface(std::uint8_t interfaceClass, std::uint8_t subclass) {
    if (interfaceClass == usb::kVideoClass && subclass == usb::kControlSubclass)
        return C::VideoControl;
    if (interfaceClass == usb::kVideoClass && subclass == usb::kStreamingSubclass)
        return C::VideoStreaming;
    if (interfaceClass == usb::kAudioClass && subclass == usb::kControlSubclass)
        return C::AudioControl;
    if (interfaceClass == usb::kAudioClass && subclass == usb::kStreamingSubclass)
        return C::AudioStreaming;
    return C::Other;
}

// Repeated fields take this width for each entry.
std::size_t FieldWidth(FieldKind kind) {
    switch (kind) {
    case K::Dec8:
    case K::Hex8:
        return 1;
    case K::Dec16:
    case K::Hex16:
        return 2;
    case K::Dec24:
        return 3;
    case K::Dec32:
        return 4;
    case K::Guid:
        return 16;
    }
    // Reached only for a value outside the enumerators, which then counts as one byte.
    return 1;
}

} // namespace tindrel
