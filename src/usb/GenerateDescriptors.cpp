/*
 * Builds the High Speed and Full Speed configuration sets into a descriptor section. writeSet
 * writes a configuration head with placeholders, calls the video control, video streaming and
 * audio/HID writers, then patches the interface count and wTotalLength. writeSets runs both speeds
 * through one writer over a scratch buffer and copies the result only when nothing failed. For the
 * Fixed471 layout, BeginDescriptorDirectory writes a head and returns a cursor; each cursor call
 * to GenerateDescriptors places one table's sets and writes their address into the next slot.
 */
#include "usb/GenerateDescriptors.h"

#include "image/StorageLayout.h"
#include "usb/AudioHidDescriptors.h"
#include "usb/DescriptorInputs.h"
#include "usb/DescriptorWriter.h"
#include "usb/UsbCodes.h"
#include "usb/VideoControlDescriptors.h"
#include "usb/VideoStreamingDescriptors.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

namespace f = descriptor_field;

// Three chip-number bytes and one table-count byte.
constexpr std::size_t kDirectoryHead = 4;
// The video control and video streaming interfaces, which every set has; WriteAudioAndHid reports
// how many more it adds.
constexpr std::uint8_t kVideoInterfaces = 2;

// One speed's configuration; bNumInterfaces and wTotalLength are known only at its end.
void writeSet(DescriptorWriter& w, const DescriptorInputs& in, const TimingTableDocument& document,
              Speed speed) {
    const std::size_t start = w.begin(usb::kConfiguration);
    // Offset of the wTotalLength placeholder, patched once the whole set is written.
    const std::size_t total = w.size();
    w.u16(0);
    const std::size_t interfaces = w.size();
    w.u8(kVideoInterfaces);
    // bConfigurationValue 1, then iConfiguration 0.
    w.u8(1);
    w.u8(0);
    // Bit 7 of bmAttributes is always set; 0x20 adds remote wake-up.
    w.u8(in.bit(f::bUSBCtrl, 1) ? 0xA0 : 0x80); // bit 1: remote wake-up
    w.u8(static_cast<std::uint8_t>(in.value(f::bMaxPower)));
    // Ending here makes bLength cover only the 9-byte configuration descriptor, not the interfaces
    // that follow.
    w.end(start);

    WriteVideoControl(w, in, document.xu);
    WriteVideoStreaming(w, in, document, speed);
    const std::uint8_t added = WriteAudioAndHid(w, in, speed);

    w.patch8(interfaces, static_cast<std::uint8_t>(kVideoInterfaces + added));
    // wTotalLength spans from the configuration's first byte to the end of this set; if the writer
    // failed, the patch is ignored.
    w.patch16(total, static_cast<std::uint16_t>(w.size() - start));
}

// Builds both sets in a scratch buffer bounded by the room left in the section after offset,
// and copies them into the section only when they are complete.
DescriptorResult writeSets(std::span<const std::uint8_t> parameters,
                           const TimingTableDocument& document, SourceSection& section,
                           std::size_t offset) {
    const auto inputs = DescriptorInputs::From(parameters);
    if (!inputs)
        return {DescriptorMessage::ParameterBlockTooShort};
    if (offset > section.size())
        return {DescriptorMessage::NotEnoughSpace};
    // The scratch buffer has the section's capacity, and room shrinks it to what is left after
    // offset, so a set that would overrun the section fails as NotEnoughSpace before the section
    // changes.
    std::array<std::uint8_t, InfoOf(SectionId::Descriptor).capacity> scratch{};
    const std::size_t room = std::min(scratch.size(), section.size() - offset);
    DescriptorWriter w(std::span<std::uint8_t>(scratch).first(room));
    // Both speeds share one writer, so the Full Speed set follows the High Speed set directly.
    for (Speed speed : {Speed::High, Speed::Full})
        writeSet(w, *inputs, document, speed);
    if (w.failed())
        return {w.failure()};
    if (!section.write(offset, w.written()))
        return {DescriptorMessage::NotEnoughSpace};
    return {DescriptorMessage::None, w.size()};
}

std::uint16_t fixed471DescriptorBase() {
    return static_cast<std::uint16_t>(SerialFlashLayout(BackendClass::Fixed471, false)
                                          .find(StorageArea::Descriptor)
                                          .value()
                                          .address);
}

} // namespace

DescriptorResult GenerateDescriptors(std::span<const std::uint8_t> parameters,
                                     const TimingTableDocument& document, SourceSection& section) {
    return writeSets(parameters, document, section, 0);
}

DescriptorResult GenerateDescriptors(std::span<const std::uint8_t> parameters,
                                     const TimingTableDocument& document, SourceSection& section,
                                     DescriptorCursor& cursor) {
    // The 2-byte slot must fit before any set is built.
    if (cursor.slot > section.size() || section.size() - cursor.slot < 2)
        return {DescriptorMessage::NotEnoughSpace};
    const DescriptorResult result = writeSets(parameters, document, section, cursor.offset);
    if (!result.ok())
        return result;
    // The stored address is the descriptor area's base plus the sets' offset, kept to 16 bits and
    // written high byte first.
    const auto address = static_cast<std::uint16_t>(fixed471DescriptorBase() + cursor.offset);
    const std::array<std::uint8_t, 2> bigEndian{static_cast<std::uint8_t>(address >> 8),
                                                static_cast<std::uint8_t>(address)};
    section.write(cursor.slot, bigEndian);
    cursor.slot += 2;
    cursor.offset += result.length;
    return result;
}

DescriptorCursor BeginDescriptorDirectory(SourceSection& section, std::string_view chipNumber,
                                          std::uint8_t tableCount) {
    std::array<std::uint8_t, kDirectoryHead> head{};
    for (std::size_t i = 0; i < 3; ++i)
        head[i] = i < chipNumber.size() ? static_cast<std::uint8_t>(chipNumber[i]) : 0;
    head[3] = tableCount;
    section.write(0, head);
    // The first slot follows the head, and sets start after every slot: 3 tables give slot 4 and
    // offset 4 + 6 = 10.
    return {kDirectoryHead, kDirectoryHead + 2u * tableCount};
}

} // namespace tindrel
