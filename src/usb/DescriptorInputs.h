#pragma once

#include "params/ParameterFields.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tindrel {

// The parameter block fields the descriptors are built from (fixed layout, big-endian).
namespace descriptor_field {
using F = ParameterField;
inline constexpr F bAudioMode{0x05, 1, 1, "bAudioMode"};
inline constexpr F bMaxPower{0x0C, 1, 1, "bMaxPower"};
inline constexpr F bKeyUsage{0x0D, 1, 1, "bKeyUsage"};
inline constexpr F bmCTControls{0x15, 1, 3, "bmCTControls"};
inline constexpr F bmPUControls{0x1A, 1, 3, "bmPUControls"};
inline constexpr F bVideoMode{0x1D, 1, 1, "bVideoMode"};
inline constexpr F bYUY2DefIdx{0x1E, 1, 1, "bYUY2DefIdx"};
inline constexpr F bMJPGDefIdx{0x1F, 1, 1, "bMJPGDefIdx"};
inline constexpr F bU1YUY2DefIdx{0x20, 1, 1, "bU1YUY2DefIdx"};
inline constexpr F bU1MJPGDefIdx{0x21, 1, 1, "bU1MJPGDefIdx"};
inline constexpr F bUSBCtrl{0x22, 1, 1, "bUSBCtrl"};
inline constexpr F bStringDisable{0x23, 1, 1, "bStringDisable"};
inline constexpr F wbcdHID{0x800, 2, 1, "wbcdHID"};
inline constexpr F bHID_Protocol{0x802, 1, 1, "bHID_Protocol"};
inline constexpr F bHID_EP_IDX{0x803, 1, 1, "bHID_EP_IDX"};
inline constexpr F bHID_INTITV{0x804, 1, 1, "bHID_INTITV"};
inline constexpr F wHID_RPT_LEN{0x805, 2, 1, "wHID_RPT_LEN"};
inline constexpr F hsRecordRates{0x911, 3, 15, "high-speed record sample frequencies"};
inline constexpr F fsRecordRates{0x93F, 3, 10, "full-speed record sample frequencies"};
inline constexpr F hsPlaybackRates{0x960, 3, 15, "high-speed playback sample frequencies"};
inline constexpr F fsPlaybackRates{0x98E, 3, 10, "full-speed playback sample frequencies"};
inline constexpr F wHsRec{0x9AC, 2, 1, "wHsRec"};
inline constexpr F wFsRec{0x9AE, 2, 1, "wFsRec"};
inline constexpr F wHsPlay{0x9B0, 2, 1, "wHsPlay"};
inline constexpr F wFsPlay{0x9B2, 2, 1, "wFsPlay"};
inline constexpr F bActualXUNum{0x9B4, 1, 1, "bActualXUNum"};
inline constexpr F wXU1CtrlNum{0x9B5, 2, 1, "wXU1CtrlNum"};
inline constexpr F wXU2CtrlNum{0x9B7, 2, 1, "wXU2CtrlNum"};
} // namespace descriptor_field

// Every field above, so a test can hold them against the parameter block's own field tables.
extern const std::span<const ParameterField> kDescriptorInputFields;

// Read access to those fields of a parameter block that holds all of them.
class DescriptorInputs {
public:
    // Nothing when the block ends before the last field.
    static std::optional<DescriptorInputs> From(std::span<const std::uint8_t> block);

    // Value `index` of the field, big-endian; all ones for an index the field does not have.
    std::uint32_t value(const ParameterField& field, std::size_t index = 0) const;
    bool bit(const ParameterField& field, unsigned bit) const { return (value(field) >> bit) & 1; }

private:
    explicit DescriptorInputs(std::span<const std::uint8_t> block) : block_(block) {}

    std::span<const std::uint8_t> block_;
};

} // namespace tindrel
