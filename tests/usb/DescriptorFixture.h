#pragma once

#include "image/SourceSection.h"
#include "params/ParameterLayout.h"
#include "timing/TimingTableDocument.h"
#include "usb/DescriptorInputs.h"
#include "usb/DescriptorWalker.h"
#include "usb/GenerateDescriptors.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <span>
#include <vector>

namespace tindrel::test {

// Writes value `index` of a field big-endian into the block.
inline void SetField(std::vector<std::uint8_t>& block, const ParameterField& field,
                     std::uint32_t value, std::size_t index = 0) {
    const std::size_t start = field.offset + index * field.width;
    for (std::size_t i = 0; i < field.width; ++i)
        block.at(start + i) = static_cast<std::uint8_t>(value >> (8 * (field.width - 1 - i)));
}

// A fixed-layout block with every descriptor input set: still method 2 and the 12-byte
// processing unit, two extension units (8 and 9 controls), a stereo 16-bit microphone and
// speaker with empty rate lists and unset packet sizes, and HID with a 33-byte report.
inline std::vector<std::uint8_t> DescriptorBlock() {
    namespace f = descriptor_field;
    std::vector<std::uint8_t> block(kParameterBlockSize, 0xFF);
    SetField(block, f::bAudioMode, 0xFB);
    SetField(block, f::bMaxPower, 0xFA);
    SetField(block, f::bKeyUsage, 0x04);
    for (std::uint32_t i = 0; i < 3; ++i) {
        SetField(block, f::bmCTControls, 0x0A + i, i);
        SetField(block, f::bmPUControls, 0x7F - i, i);
    }
    SetField(block, f::bVideoMode, 0x08);
    SetField(block, f::bYUY2DefIdx, 1);
    SetField(block, f::bMJPGDefIdx, 1);
    SetField(block, f::bU1YUY2DefIdx, 1);
    SetField(block, f::bU1MJPGDefIdx, 1);
    SetField(block, f::bUSBCtrl, 0x01);
    SetField(block, f::bStringDisable, 0x00);
    SetField(block, f::wbcdHID, 0x0111);
    SetField(block, f::bHID_Protocol, 0x00);
    SetField(block, f::bHID_EP_IDX, 0x05);
    SetField(block, f::bHID_INTITV, 0x08);
    SetField(block, f::wHID_RPT_LEN, 0x0021);
    SetField(block, f::bActualXUNum, 2);
    SetField(block, f::wXU1CtrlNum, 0x00FF);
    SetField(block, f::wXU2CtrlNum, 0x01FF);
    return block;
}

inline SourceSection ErasedDescriptorSection() {
    return SourceSection(std::vector<std::uint8_t>(0x1000, 0xFF));
}

// The High Speed and Full Speed sets written from offset, each walked (the offsets of its
// descriptors count from the set's start).
struct GeneratedSets {
    DescriptorSetWalk high;
    DescriptorSetWalk full;
    std::size_t highStart = 0;
    std::size_t fullStart = 0;
};

inline GeneratedSets WalkSets(const SourceSection& section, std::size_t offset = 0) {
    GeneratedSets sets;
    const auto bytes = section.bytes();
    sets.highStart = offset;
    sets.high = WalkDescriptorSet(bytes.subspan(offset));
    sets.fullStart = offset + sets.high.length;
    sets.full = WalkDescriptorSet(bytes.subspan(sets.fullStart));
    return sets;
}

// Generates both sets from offset 0 and walks them: the generation must succeed, the walk find
// nothing wrong and the result's length cover both sets.
inline GeneratedSets GenerateAndWalk(std::span<const std::uint8_t> block,
                                     const TimingTableDocument& document, SourceSection& section) {
    const DescriptorResult result = GenerateDescriptors(block, document, section);
    EXPECT_TRUE(result.ok()) << result.text();
    GeneratedSets sets = WalkSets(section);
    EXPECT_TRUE(sets.high.problems.empty()) << sets.high.problems.front();
    EXPECT_TRUE(sets.full.problems.empty()) << sets.full.problems.front();
    EXPECT_EQ(result.length, sets.high.length + sets.full.length);
    return sets;
}

} // namespace tindrel::test
