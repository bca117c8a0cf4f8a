/*
 * Writes the video function's part of a configuration descriptor through a DescriptorWriter: an
 * interface association spanning interfaces 0 and 1, control interface 0 with its class-specific
 * header, output terminal, extension units, camera terminal and processing unit, then the
 * interrupt endpoint. Entities are chained by ID, not by write order: camera terminal 1 feeds
 * processing unit 3, extension units from ID 4 up follow one another, and output terminal 2 takes
 * the last of them. The header's wTotalLength is written as 0 and patched once the processing unit
 * is out, so every class descriptor of the interface must be written between the two.
 */
#include "usb/VideoControlDescriptors.h"

#include "usb/DescriptorTemplates.h"
#include "usb/UsbCodes.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace tindrel {
namespace {

namespace f = descriptor_field;

constexpr std::uint8_t kCameraTerminalId = 1;
constexpr std::uint8_t kOutputTerminalId = 2;
constexpr std::uint8_t kProcessingUnitId = 3;
constexpr std::uint32_t kClockFrequency = 15'000'000;
// The one streaming interface listed in the header's collection, as baInterfaceNr.
constexpr std::uint8_t kStreamingInterface = 1;

// One extension unit as written: its GUID in wire byte order and its controls bitmap, bit n for
// control n + 1.
struct ExtensionUnit {
    descriptor_data::Guid guid;
    std::uint16_t controls;
};

// A GUID of the timing table as the descriptor carries it: its u32 and two u16 least
// significant byte first, then its eight bytes.
descriptor_data::Guid wireGuid(const XuGuid& guid) {
    // Example: data1 0x12345678 gives bytes 78 56 34 12; data2 and data3 fill bytes 4-5 and 6-7
    // the same way.
    descriptor_data::Guid bytes{};
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(guid.data1 >> (8 * i));
    for (std::size_t i = 0; i < 2; ++i) {
        bytes[4 + i] = static_cast<std::uint8_t>(guid.data2 >> (8 * i));
        bytes[6 + i] = static_cast<std::uint8_t>(guid.data3 >> (8 * i));
    }
    std::ranges::copy(guid.data4, bytes.begin() + 8);
    return bytes;
}

// The timing table's units, controls 1 to 10 each.
std::vector<ExtensionUnit> documentUnits(const XuInfo& xu) {
    constexpr std::uint16_t kTenControls = 0x03FF;
    std::vector<ExtensionUnit> units;
    // The count is capped at the array's size, so a count above the units held never reads past
    // them.
    const std::size_t count = std::min<std::size_t>(xu.count, xu.units.size());
    // Masking to 0x03FF drops every bit above control 10, e.g. 0x1A05 becomes 0x0205.
    for (std::size_t k = 0; k < count; ++k)
        units.push_back({wireGuid(xu.units[k].guid),
                         static_cast<std::uint16_t>(xu.units[k].controls & kTenControls)});
    return units;
}

// The units the timing table holds, else those the block asks for; nothing for a block count
// without a GUID.
std::optional<std::vector<ExtensionUnit>> extensionUnits(const DescriptorInputs& in,
                                                         const XuInfo& xu) {
    // Any XU information in the timing table wins; bActualXUNum is then not read.
    if (xu.count > 0)
        return documentUnits(xu);
    switch (in.value(f::bActualXUNum)) {
    // A count of 0 or 0xFF still gives one unit, with the default controls, not an empty list.
    case 0:
    case 0xFF:
        return std::vector<ExtensionUnit>{
            {descriptor_data::kExtensionUnit1Guid, descriptor_data::kDefaultExtensionUnitControls}};
    case 1:
        return std::vector<ExtensionUnit>{{descriptor_data::kExtensionUnit1Guid,
                                           static_cast<std::uint16_t>(in.value(f::wXU1CtrlNum))}};
    case 2:
        return std::vector<ExtensionUnit>{{descriptor_data::kExtensionUnit1Guid,
                                           static_cast<std::uint16_t>(in.value(f::wXU1CtrlNum))},
                                          {descriptor_data::kExtensionUnit2Guid,
                                           static_cast<std::uint16_t>(in.value(f::wXU2CtrlNum))}};
    // Counts 3 to 0xFE give no list, which WriteVideoControl turns into the ExtensionUnitCount
    // failure.
    default:
        return std::nullopt;
    }
}

// Unit k (1-based) has ID 3 + k and takes the previous entity's output. Controls 9 and 10 (bits
// 8 and 9) need the two-byte bitmap; with neither set one byte holds every control.
void writeExtensionUnit(DescriptorWriter& w, const ExtensionUnit& unit, std::uint8_t id) {
    // Example: controls 0x00FF fit one byte and report 8 controls; 0x0200 needs two bytes, 00 02,
    // and reports 16.
    const bool wide = (unit.controls & 0x0300) != 0;
    const std::size_t start = w.begin(usb::kClassInterface);
    w.u8(usb::kVcExtensionUnit);
    w.u8(id);
    w.bytes(unit.guid);
    w.u8(wide ? 16 : 8);
    w.u8(1);
    // Input pin 1 reads from the entity with the previous ID: unit 4 from processing unit 3, unit
    // 5 from unit 4.
    w.u8(static_cast<std::uint8_t>(id - 1));
    w.u8(wide ? 2 : 1);
    w.u8(static_cast<std::uint8_t>(unit.controls));
    if (wide)
        w.u8(static_cast<std::uint8_t>(unit.controls >> 8));
    w.u8(0);
    w.end(start);
}

void writeOutputTerminal(DescriptorWriter& w, std::uint8_t source) {
    const std::size_t start = w.begin(usb::kClassInterface);
    w.u8(usb::kVcOutputTerminal);
    w.u8(kOutputTerminalId);
    w.u16(0x0101); // USB streaming
    w.u8(0);
    w.u8(source);
    w.u8(0);
    w.end(start);
}

void writeCameraTerminal(DescriptorWriter& w, const DescriptorInputs& in) {
    const std::size_t start = w.begin(usb::kClassInterface);
    w.u8(usb::kVcInputTerminal);
    w.u8(kCameraTerminalId);
    w.u16(0x0201); // camera sensor
    w.u8(0);
    w.u8(0);
    // wObjectiveFocalLengthMin, wObjectiveFocalLengthMax and wOcularFocalLength, all 0.
    w.u16(0);
    w.u16(0);
    w.u16(0);
    // bControlSize 3; each of the three bmCTControls values is cut to its low 8 bits.
    w.u8(3);
    for (std::size_t i = 0; i < 3; ++i)
        w.u8(static_cast<std::uint8_t>(in.value(f::bmCTControls, i)));
    w.end(start);
}

// Bit 7 of bVideoMode selects the 11-byte form, whose bitmap stops after bmPUControls byte 1.
void writeProcessingUnit(DescriptorWriter& w, const DescriptorInputs& in) {
    // The bControlSize written below stays 2 either way; only the number of bitmap bytes written
    // changes.
    const std::size_t controlBytes = in.bit(f::bVideoMode, 7) ? 2 : 3;
    const std::size_t start = w.begin(usb::kClassInterface);
    w.u8(usb::kVcProcessingUnit);
    w.u8(kProcessingUnitId);
    w.u8(kCameraTerminalId);
    w.u16(0);
    w.u8(2);
    for (std::size_t i = 0; i < controlBytes; ++i)
        w.u8(static_cast<std::uint8_t>(in.value(f::bmPUControls, i)));
    w.u8(0);
    w.end(start);
}

void writeEndpoints(DescriptorWriter& w) {
    const std::size_t endpoint = w.begin(usb::kEndpoint);
    w.u8(0x83); // IN 3
    w.u8(0x03); // interrupt
    w.u16(16);
    w.u8(6);
    w.end(endpoint);
    const std::size_t classEndpoint = w.begin(usb::kClassEndpoint);
    w.u8(usb::kVcEndpointInterrupt);
    // wMaxTransferSize of the class-specific interrupt endpoint, equal to the endpoint's 16-byte
    // packets.
    w.u16(16);
    w.end(classEndpoint);
}

} // namespace

std::uint8_t VideoStringIndex(const DescriptorInputs& inputs) {
    return inputs.bit(f::bStringDisable, 4) ? 0 : 5;
}

void WriteInterface(DescriptorWriter& w, std::uint8_t number, std::uint8_t alternate,
                    std::uint8_t endpoints, std::uint8_t subclass, std::uint8_t string) {
    const std::size_t start = w.begin(usb::kInterface);
    w.u8(number);
    w.u8(alternate);
    w.u8(endpoints);
    w.u8(usb::kVideoClass);
    w.u8(subclass);
    w.u8(0);
    w.u8(string);
    w.end(start);
}

void WriteVideoControl(DescriptorWriter& w, const DescriptorInputs& in, const XuInfo& xu) {
    const auto units = extensionUnits(in, xu);
    // The check comes before the association descriptor, so a failure leaves nothing written by
    // this call.
    if (!units) {
        w.fail(DescriptorMessage::ExtensionUnitCount);
        return;
    }
    const std::uint8_t string = VideoStringIndex(in);

    const std::size_t association = w.begin(usb::kInterfaceAssociation);
    // bFirstInterface 0 and bInterfaceCount 2: control interface 0 and streaming interface 1.
    w.u8(0);
    w.u8(2);
    w.u8(usb::kVideoClass);
    w.u8(usb::kVideoInterfaceCollection);
    w.u8(0);
    w.u8(string);
    w.end(association);

    // One endpoint: the interrupt endpoint written at the end.
    WriteInterface(w, 0, 0, 1, usb::kControlSubclass, string);

    const std::size_t header = w.begin(usb::kClassInterface);
    w.u8(usb::kVcHeader);
    w.u16(0x0100);
    // Position of wTotalLength, kept so the placeholder 0 written next can be patched once the
    // entities are out.
    const std::size_t total = w.size();
    w.u16(0);
    w.u32(kClockFrequency);
    w.u8(1);
    w.u8(kStreamingInterface);
    w.end(header);

    // The output terminal is written before the units, so its source is computed ahead: with two
    // units it is 3 + 2 = 5, the ID the loop below gives the second unit; with none it is the
    // processing unit, 3.
    const auto lastUnit = static_cast<std::uint8_t>(kProcessingUnitId + units->size());
    writeOutputTerminal(w, lastUnit);
    std::uint8_t id = kProcessingUnitId;
    for (const ExtensionUnit& unit : *units)
        writeExtensionUnit(w, unit, ++id);
    writeCameraTerminal(w, in);
    writeProcessingUnit(w, in);
    // wTotalLength counts from the header's first byte through the processing unit; the endpoints
    // written after it are outside it.
    w.patch16(total, static_cast<std::uint16_t>(w.size() - header));

    writeEndpoints(w);
}

} // namespace tindrel
