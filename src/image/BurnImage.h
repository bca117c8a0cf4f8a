#pragma once

#include "common/MessageSink.h"
#include "image/SourceSection.h"

#include <functional>
#include <memory>
#include <optional>

namespace tindrel {

// Allocates one section's buffer; throws std::bad_alloc when the memory is not there.
using SectionAllocator = std::function<std::vector<std::uint8_t>(std::size_t capacity)>;

std::vector<std::uint8_t> AllocateErased(std::size_t capacity);

// The buffers from which the device's storage is written, verified and saved, with the source
// flags and counters kept beside them. Created once at start-up; lives until the program ends.
class BurnImage {
public:
    // Allocates every section filled with 0xFF. A section that cannot be allocated shows
    // "Memory allocate fail!" (once per section) and the image is not created.
    static std::unique_ptr<BurnImage> Create(MessageSink& sink,
                                             const SectionAllocator& allocate = AllocateErased);

    SourceSection& section(SectionId id) { return sections_.at(static_cast<std::size_t>(id)); }
    const SourceSection& section(SectionId id) const {
        return sections_.at(static_cast<std::size_t>(id));
    }

    bool RomCodeFromFile = false;
    bool SensorTableFromFile = false;
    bool DescriptorFromFile = false;
    bool WholeEepromImage = false;
    bool BurnSensorTable = true;
    bool StringsRepaired = false;
    int SensorTableLength = 0;
    int DefectTableCount = 0;
    int LoopCount = 0;

private:
    explicit BurnImage(std::vector<SourceSection> sections) : sections_(std::move(sections)) {}

    std::vector<SourceSection> sections_;
};

} // namespace tindrel
