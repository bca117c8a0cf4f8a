#pragma once

#include "params/CompactBlock.h"
#include "params/ParameterFields.h"
#include "params/TestData.h"
#include "params/UsbString.h"

#include <string>

namespace tindrel::test {

// A fixed block as a save leaves it: varied bytes everywhere, six well-formed strings, and (when
// asked) descriptor parameters with a three-byte HID report and sorted sample-frequency lists.
inline Bytes FixedBlock(bool string5, bool descriptors, std::string_view type = "ZQ") {
    Bytes block = Pattern(0xF00);
    block[0] = static_cast<std::uint8_t>(type[0]);
    block[1] = static_cast<std::uint8_t>(type[1]);
    const char* texts[] = {"\x09\x04", "Maker", "Camera", "Serial 1", "Audio", "Hid"};
    for (const StringArea& area : kFixedStringAreas) {
        if (area.index == 5 && !string5)
            continue;
        WriteStringArea(std::span(block).subspan(area.offset, area.size), texts[area.index]);
    }
    if (!descriptors)
        return block;
    std::fill(block.begin() + 0x805, block.begin() + 0x8F7, 0xFF);
    block[0x805] = 0x00;
    block[0x806] = 0x03;
    block[0x807] = 0x05;
    block[0x808] = 0x01;
    block[0x809] = 0x09;
    const auto list = [&](std::size_t at, std::size_t count,
                          std::initializer_list<std::uint32_t> values) {
        std::fill(block.begin() + static_cast<long>(at),
                  block.begin() + static_cast<long>(at + 3 * count), 0xFF);
        for (std::uint32_t value : values) {
            block[at] = static_cast<std::uint8_t>(value >> 16);
            block[at + 1] = static_cast<std::uint8_t>(value >> 8);
            block[at + 2] = static_cast<std::uint8_t>(value);
            at += 3;
        }
    };
    list(0x911, 15, {8000, 16000, 48000});
    list(0x93F, 10, {44100});
    list(0x960, 15, {});
    list(0x98E, 10, {6300, 7350, 8000, 8820, 9600, 11025, 12000, 14700, 16000, 22050});
    return block;
}

// The video control data as a save writes it: DEF twice, Res, MIN, MAX per control, the power
// line value twice, 0xFF 0xFF after Hue, the auto value twice and 22 bytes 0xFF.
inline Bytes VideoControlData(std::uint8_t powerLine = 1, std::uint8_t wbAuto = 1) {
    Bytes data(118, 0xFF);
    const std::size_t controls[] = {0, 10, 20, 30, 42, 54, 64, 74, 84};
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const std::uint16_t values[] = {static_cast<std::uint16_t>(0x20 + i),
                                        static_cast<std::uint16_t>(0x20 + i), 1, 0,
                                        static_cast<std::uint16_t>(0x100 + i)};
        for (std::size_t v = 0; v < 5; ++v) {
            data[controls[i] + 2 * v] = static_cast<std::uint8_t>(values[v] >> 8);
            data[controls[i] + 2 * v + 1] = static_cast<std::uint8_t>(values[v]);
        }
    }
    data[40] = data[41] = powerLine;
    data[94] = data[95] = wbAuto;
    return data;
}

// A compact block: the base part and, on serial flash, the application parameters record, the
// driver parameters and (CompactVideo) the video control data.
inline Bytes CompactBlock(std::string_view marker, std::uint8_t sizeByte, bool aeArea,
                          bool serialFlash, bool video) {
    Bytes block = CompactBase(marker, {10, 12, 14, 8}, sizeByte, aeArea);
    if (!serialFlash)
        return block;
    const Bytes tail = CompactTail(5, false);
    block.insert(block.end(), tail.begin(), tail.end());
    if (video) {
        const Bytes data = VideoControlData();
        block.insert(block.end(), data.begin(), data.end());
    }
    return block;
}

} // namespace tindrel::test
