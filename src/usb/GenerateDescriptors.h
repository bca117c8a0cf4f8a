#pragma once

#include "image/SourceSection.h"
#include "timing/TimingTableDocument.h"
#include "usb/DescriptorMessages.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tindrel {

// Where the next timing table's descriptors go in a Fixed471 descriptor section: the offset of
// its address slot and the write offset of its sets.
struct DescriptorCursor {
    std::size_t slot = 0;
    std::size_t offset = 0;
};

// Builds the USB Video Class configuration of each speed, High Speed first, from the parameter
// block (fixed layout) and the document's formats, resolutions, frame rates and extension units.
// Each set is built whole before any byte reaches the section: a failure leaves the section as it
// was. The result's length is the bytes of the two sets.

// Fixed694 and Fixed583: both sets from offset 0.
DescriptorResult GenerateDescriptors(std::span<const std::uint8_t> parameters,
                                     const TimingTableDocument& document, SourceSection& section);

// Fixed471: both sets at the cursor's offset; their storage address (big-endian) goes into the
// slot, the slot advances by 2 and the offset by the sets' length. Sets that would pass the end
// of the section (address 0x57FF) fail with "Error: there is not enough SF space for
// descriptor!" and change nothing.
DescriptorResult GenerateDescriptors(std::span<const std::uint8_t> parameters,
                                     const TimingTableDocument& document, SourceSection& section,
                                     DescriptorCursor& cursor);

// The head of a Fixed471 descriptor section: the chip number's three characters and the count
// of timing tables, followed by one address slot per table. Returns the cursor for the first.
DescriptorCursor BeginDescriptorDirectory(SourceSection& section, std::string_view chipNumber,
                                          std::uint8_t tableCount);

} // namespace tindrel
