#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tindrel::test {

// A Linux usbmon capture in a pcap file (link type LINKTYPE_USB_LINUX_MMAPPED, 220) holding
// control transfers on endpoint 0 that a packet dissector can read back: each request's
// submission with its setup packet and its completion with the answer's data.
class UsbmonCapture {
public:
    UsbmonCapture() {
        put<std::uint32_t>(bytes_, 0xA1B2C3D4); // microsecond timestamps
        put<std::uint16_t>(bytes_, 2);
        put<std::uint16_t>(bytes_, 4);
        put<std::int32_t>(bytes_, 0);
        put<std::uint32_t>(bytes_, 0);
        put<std::uint32_t>(bytes_, 0xFFFF); // snapshot length
        put<std::uint32_t>(bytes_, kLinkTypeUsbLinuxMmapped);
    }

    // A GET_DESCRIPTOR request for descriptor type (high byte of wValue) on device `device`,
    // answered with data.
    void addGetDescriptor(std::uint8_t device, std::uint8_t type,
                          std::span<const std::uint8_t> data) {
        const std::uint64_t urb = 0xFFFF8880'00000000u + 0x100u * ++transfers_;
        const std::uint16_t requested = 0xFF;
        const std::array<std::uint8_t, 8> setup{
            0x80, 0x06, 0x00, type, 0x00, 0x00, static_cast<std::uint8_t>(requested), 0x00};
        Packet submission{urb, 'S', device, 0, '<', requested, 0, setup, -115};
        Packet completion{urb,
                          'C',
                          device,
                          '-',
                          0,
                          static_cast<std::uint32_t>(data.size()),
                          static_cast<std::uint32_t>(data.size()),
                          {},
                          0};
        addPacket(submission, {});
        addPacket(completion, data);
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    struct Packet {
        std::uint64_t urb;
        char type; // 'S' submission, 'C' completion
        std::uint8_t device;
        char setupFlag; // 0: the setup packet is there
        char dataFlag;  // 0: data follow the header
        std::uint32_t length;
        std::uint32_t captured;
        std::array<std::uint8_t, 8> setup;
        std::int32_t status;
    };

    static constexpr std::uint32_t kLinkTypeUsbLinuxMmapped = 220;
    static constexpr std::uint8_t kControlTransfer = 2;
    static constexpr std::uint8_t kEndpointZeroIn = 0x80;

    template <typename T> static void put(std::vector<std::uint8_t>& out, T value) {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
    }

    void addPacket(const Packet& p, std::span<const std::uint8_t> data) {
        std::vector<std::uint8_t> record;
        put<std::uint64_t>(record, p.urb);
        put<std::uint8_t>(record, static_cast<std::uint8_t>(p.type));
        put<std::uint8_t>(record, kControlTransfer);
        put<std::uint8_t>(record, kEndpointZeroIn);
        put<std::uint8_t>(record, p.device);
        put<std::uint16_t>(record, 1); // bus
        put<std::uint8_t>(record, static_cast<std::uint8_t>(p.setupFlag));
        put<std::uint8_t>(record, static_cast<std::uint8_t>(p.dataFlag));
        put<std::int64_t>(record, 0);                                     // seconds
        put<std::int32_t>(record, static_cast<std::int32_t>(transfers_)); // microseconds
        put<std::int32_t>(record, p.status);
        put<std::uint32_t>(record, p.length);
        put<std::uint32_t>(record, p.captured);
        record.insert(record.end(), p.setup.begin(), p.setup.end());
        for (int i = 0; i < 4; ++i) // interval, start frame, transfer flags, ISO descriptors
            put<std::uint32_t>(record, 0);
        record.insert(record.end(), data.begin(), data.end());

        put<std::uint32_t>(bytes_, 0);
        put<std::uint32_t>(bytes_, static_cast<std::uint32_t>(transfers_));
        put<std::uint32_t>(bytes_, static_cast<std::uint32_t>(record.size()));
        put<std::uint32_t>(bytes_, static_cast<std::uint32_t>(record.size()));
        bytes_.insert(bytes_.end(), record.begin(), record.end());
    }

    std::vector<std::uint8_t> bytes_;
    std::uint32_t transfers_ = 0;
};

} // namespace tindrel::test
