#pragma once

#include "timing/TimingTableDocument.h"
#include "usb/DescriptorInputs.h"
#include "usb/DescriptorWriter.h"

#include <cstdint>

namespace tindrel {

// fps10 of a frame interval i (units of 256 x 100 ns): 100,000,000 / (i x 256), an integer
// division; i must not be 0.
std::uint32_t Fps10(std::uint16_t interval);

// A floating-point result cut toward zero to 32 bits; values past the range keep its limits.
std::uint32_t CutTo32Bits(double value);

// The video streaming interface of one speed: alternate 0 with the input header, the formats,
// frames and stills of the document, color matching, then alternates 1 to 6 with their
// isochronous endpoints. A document the descriptors cannot describe (more than 3 formats, a
// format position without a type, a resolution without frame rates or config, an interval of 0)
// fails the writer.
void WriteVideoStreaming(DescriptorWriter& writer, const DescriptorInputs& inputs,
                         const TimingTableDocument& document, Speed speed);

} // namespace tindrel
