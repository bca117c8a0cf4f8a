#pragma once

#include "params/TestData.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tindrel::test {

inline constexpr std::uint8_t kFirstAe = 0x20;
inline constexpr std::uint8_t kSecondAe = 0x40;

// The base part of a compact block: header with the marker, four strings of the given descriptor
// lengths, the S3/S4 info and, when asked, the AE area (records of 9 and 21 bytes, or the 1-byte
// placeholders). Its size is the parameter length the chain gives.
inline std::vector<std::uint8_t> CompactBase(std::string_view marker,
                                             std::array<std::uint8_t, 4> stringLengths,
                                             std::uint8_t sizeByte, bool aeArea) {
    std::vector<std::uint8_t> b(0x15, 0x00);
    b[0] = 0x5A;
    for (std::size_t i = 0; i < 3; ++i)
        b[1 + i] = static_cast<std::uint8_t>(marker[i]);
    b[4] = 0x0C; // wVendorID high byte
    b[0x14] = sizeByte;
    for (std::uint8_t length : stringLengths) {
        b.push_back(length);
        if (length >= 2) {
            b.push_back(3);
            for (int i = 2; i < length; ++i)
                b.push_back(static_cast<std::uint8_t>(i % 2 == 0 ? 'a' + i % 26 : 0));
        }
    }
    const std::array<std::uint8_t, 7> s3s4{0x07, 1, 2, 3, 4, 5, 6};
    b.insert(b.end(), s3s4.begin(), s3s4.end());
    if (!aeArea)
        return b;
    const auto record = [&](std::uint8_t length) {
        b.push_back(length);
        for (int i = 1; i < length; ++i)
            b.push_back(static_cast<std::uint8_t>(0x30 + i));
    };
    if (sizeByte & kFirstAe) {
        record(9);
        if (sizeByte & kSecondAe)
            record(21);
        else
            b.push_back(1);
    } else {
        b.insert(b.end(), {1, 1});
    }
    return b;
}

// The serial-flash parts behind the base part: an application parameters record of the given
// length, 32 driver parameter bytes and, when asked, 118 video control bytes.
inline std::vector<std::uint8_t> CompactTail(std::uint8_t recordLength, bool videoControl) {
    std::vector<std::uint8_t> t;
    t.push_back(recordLength);
    for (int i = 1; i < recordLength; ++i)
        t.push_back(static_cast<std::uint8_t>(0xA0 + i));
    for (int i = 0; i < 32; ++i)
        t.push_back(static_cast<std::uint8_t>(0xD0 + i % 16));
    if (videoControl) {
        for (int i = 0; i < 118; ++i)
            t.push_back(static_cast<std::uint8_t>(i));
    }
    return t;
}

// A sensor table in directory form at address at: two tables of 10 and 6 bytes (0x40 to 0x4F).
inline Bytes TwoTableDirectory(std::uint16_t at) {
    Bytes table{2};
    for (int offset : {7, 17, 23}) {
        table.push_back(static_cast<std::uint8_t>((at + offset) >> 8));
        table.push_back(static_cast<std::uint8_t>(at + offset));
    }
    for (int i = 0; i < 16; ++i)
        table.push_back(static_cast<std::uint8_t>(0x40 + i));
    return table;
}

// A compact camera: the base part and a two-table directory behind it, the parts behind the base
// part at their addresses and the ROM code at 0x6000.
inline void FillCompact(bool video, std::vector<std::uint8_t>& storage) {
    const Bytes base = CompactBase(video ? "637" : "694", {4, 10, 12, 8}, kFirstAe | 8, !video);
    const Bytes tail = CompactTail(5, video);
    const auto at = static_cast<std::uint16_t>(base.size());
    const Bytes table = TwoTableDirectory(at);
    std::copy(base.begin(), base.end(), storage.begin());
    std::copy(table.begin(), table.end(), storage.begin() + at);
    if (storage.size() < 0x10000)
        return;
    std::copy_n(tail.begin(), 5, storage.begin() + 0x5100);
    std::copy_n(tail.begin() + 5, 32, storage.begin() + 0x5500);
    const Bytes rom = Pattern(0x9000);
    std::copy(rom.begin(), rom.end(), storage.begin() + 0x6000);
}

} // namespace tindrel::test
