#pragma once

#include "timing/TimingTableDocument.h"
#include "usb/DescriptorInputs.h"
#include "usb/DescriptorWriter.h"

#include <cstdint>

namespace tindrel {

// The string index of the video function and its interfaces: 5, or 0 when bit 4 of
// bStringDisable is set.
std::uint8_t VideoStringIndex(const DescriptorInputs& inputs);

// A standard interface descriptor.
void WriteInterface(DescriptorWriter& writer, std::uint8_t number, std::uint8_t alternate,
                    std::uint8_t endpoints, std::uint8_t subclass, std::uint8_t string);

// The video function's association, its control interface with the class descriptors (header,
// output terminal, extension units, camera terminal, processing unit) and its interrupt
// endpoints. The extension units are the timing table's when its XU information holds any (unit
// k has ID 3 + k and takes the entity before it), otherwise those the block names, where an
// extension unit count other than 0, 1, 2 or 0xFF fails the writer.
void WriteVideoControl(DescriptorWriter& writer, const DescriptorInputs& inputs, const XuInfo& xu);

} // namespace tindrel
