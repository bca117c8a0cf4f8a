/*
 * Reads descriptor parameters from a raw parameter block. kFields lists every field, and
 * kFieldsEnd is their furthest end, computed at compile time. From refuses any block shorter than
 * kFieldsEnd, and value assembles one entry of a field big-endian.
 */
#include "usb/DescriptorInputs.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

namespace f = descriptor_field;

constexpr std::array<ParameterField, 28> kFields{{
    f::bAudioMode,      f::bMaxPower,      f::bKeyUsage,     f::bmCTControls,  f::bmPUControls,
    f::bVideoMode,      f::bYUY2DefIdx,    f::bMJPGDefIdx,   f::bU1YUY2DefIdx, f::bU1MJPGDefIdx,
    f::bUSBCtrl,        f::bStringDisable, f::wbcdHID,       f::bHID_Protocol, f::bHID_EP_IDX,
    f::bHID_INTITV,     f::wHID_RPT_LEN,   f::hsRecordRates, f::fsRecordRates, f::hsPlaybackRates,
    f::fsPlaybackRates, f::wHsRec,         f::wFsRec,        f::wHsPlay,       f::wFsPlay,
    f::bActualXUNum,    f::wXU1CtrlNum,    f::wXU2CtrlNum,
}};

// The largest offset plus width times count over all fields. Here wXU2CtrlNum at 0x9B7 with width
// 2 gives 0x9B9.
constexpr std::size_t kFieldsEnd = [] {
    std::size_t end = 0;
    for (const ParameterField& field : kFields)
        end = std::max<std::size_t>(end, field.offset + std::size_t{field.width} * field.count);
    return end;
}();

} // namespace

const std::span<const ParameterField> kDescriptorInputFields{kFields};

std::optional<DescriptorInputs> DescriptorInputs::From(std::span<const std::uint8_t> block) {
    if (block.size() < kFieldsEnd)
        return std::nullopt;
    return DescriptorInputs(block);
}

std::uint32_t DescriptorInputs::value(const ParameterField& field, std::size_t index) const {
    const std::size_t start = field.offset + index * field.width;
    // Entries out of range read as all ones of the field's width, for example 0xFFFFFF for a
    // 3-byte rate. Widths of 4 or more skip the shift, which would be too wide for 32 bits.
    if (index >= field.count || start + field.width > block_.size())
        return field.width >= 4 ? 0xFFFFFFFFu : (1u << (8 * field.width)) - 1;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < field.width; ++i)
        value = (value << 8) | block_[start + i];
    return value;
}

} // namespace tindrel
