#pragma once

#include "burn/BurnStep.h"
#include "timing/TimingTableDocument.h"

#include <optional>
#include <vector>

namespace tindrel {

// Regenerates the descriptor section from the timing table of a Fixed694 or Fixed583: the
// document is read from the sensor section unless a file already put it there. A generation
// that fails shows its message and leaves the section erased; the step goes on.
void RegenerateSingleTableDescriptors(const BurnStep& step, TimingTableDocument& document);

// The timing tables of a Fixed471's composite as the device keeps it in the sensor section
// (directory form from 0x7800, table 0 the composite header), each cut out as a directory form
// of its own counted from 0x7800. Nothing when the data contradict the composite's layout (see
// below); descriptorCount is the count byte of the device's descriptor data.
std::optional<std::vector<std::vector<std::uint8_t>>>
CutDeviceComposite(std::span<const std::uint8_t> sensor, std::uint8_t descriptorCount);

// Regenerates the descriptor section of a Fixed471 for every timing table of its composite:
// from the file's texts, each compiled and read into the document, or from the device's
// composite in the sensor section, each timing table cut out as a directory of its own. Device
// data that contradict the composite's layout (no header table, a count that is not 1 or 2 or
// differs from the descriptor data's, first table numbers that do not rise inside the
// directory, addresses outside the section) are refused with "CompositeTableHeaderProcess
// Error!".
Result<void> RegenerateCompositeDescriptors(const BurnStep& step, TimingTableDocument& document,
                                            const RomVersion& version);

} // namespace tindrel
