/*
 * Dispatches a burn by ROM version and composes the fixed-layout backends on serial flash.
 * ComposeFixed writes, in order, the ROM code body, the Fixed2048 descriptor, the repaired
 * parameters with the sensor and defect areas, the generated descriptors of the other fixed
 * backends, and finally the custom area. The first failure stops it. Areas missing from the layout
 * are passed over as successes by the area helpers.
 */
#include "burn/BurnMessages.h"
#include "burn/ComposeAndProgram.h"
#include "burn/FixedAreas.h"
#include "burn/FixedStringSlots.h"
#include "burn/LayoutParts.h"
#include "burn/TimingDescriptors.h"

#include <initializer_list>

namespace tindrel {
namespace {

// The number of leading bytes inspected to decide whether a section is still erased.
constexpr std::size_t kEmptinessProbe = 4;

// The ROM code's first bytes are written by the verify.
Result<void> writeRomCode(StorageAccess& storage, BurnImage& image, const StorageLayout& layout) {
    // A layout without a ROM code area, or a section shorter than that area, is reported as a ROM
    // code mismatch.
    const auto rom = AreaBytes(image, layout, StorageArea::RomCode);
    if (!rom)
        return Fail(MessageOf(BurnMessage::RomCodeCompare));
    return WriteRomCodeBody(storage, *rom, layout);
}

// The timing-table backends' descriptor data: generated afresh unless a file gives them, and
// neither generated nor written when the parameters or the timing table are empty.
Result<void> writeDescriptors(StorageAccess& storage, const BurnStep& step,
                              const ComposeServices& services, const StorageLayout& layout,
                              const RomVersion& version) {
    BurnImage& image = step.image;
    // Descriptors are derived from the parameters and the timing table. When either section's
    // first four bytes are erased, a notice is raised and the step still succeeds.
    if (image.section(SectionId::Sensor).startsErased(kEmptinessProbe) ||
        image.section(SectionId::Parameters).startsErased(kEmptinessProbe)) {
        services.notice(MessageOf(BurnMessage::DescriptorNotBurned));
        return Done();
    }
    if (!image.DescriptorFromFile) {
        // Fixed471 builds one descriptor per composite timing table and stops on failure. The
        // single-table path reports its own failure through the sink, and the Descriptor area is
        // written regardless.
        if (ClassifyBackend(version) == BackendClass::Fixed471) {
            if (auto regenerated = RegenerateCompositeDescriptors(step, services.document, version);
                !regenerated)
                return regenerated;
        } else {
            RegenerateSingleTableDescriptors(step, services.document);
        }
        // The run's last pass leaves the document as the editor's New does.
        if (image.LoopCount == 1)
            services.document.ClearAsNew();
    }
    return WriteArea(storage, image, layout, StorageArea::Descriptor);
}

} // namespace

Result<void> ComposeFixed(const BurnStep& step, const ComposeServices& services,
                          const RomVersion& version) {
    BurnImage& image = step.image;
    const StorageLayout& layout = SerialFlashLayout(version);
    const bool fixed2048 = ClassifyBackend(version) == BackendClass::Fixed2048;
    // Defect maps are written only on Fixed2048, and then all three together.
    const bool defects = fixed2048 && step.boxes.defectPositions;
    StorageAccess storage(step.lib, MemoryKind::SerialFlash);
    using Areas = std::initializer_list<std::pair<bool, StorageArea>>;
    // The initializer list lives until the end of the full expression that calls write, so the
    // span built from it stays valid through WriteAreas.
    const auto write = [&](Areas areas) {
        return WriteAreas(storage, image, layout, WantedAreas(areas.begin(), areas.size()));
    };

    if (auto written = writeRomCode(storage, image, layout); !written)
        return written;
    // Fixed2048 burns a descriptor kept from the device or read from a file before the parameters;
    // the other fixed backends generate theirs after the parameters are burned.
    if (auto written =
            write({{fixed2048 && (step.boxes.keepDescriptor || step.boxes.descriptorFile),
                    StorageArea::Descriptor}});
        !written)
        return written;
    // The repair happens in the image before the parameter areas are written, so the repaired
    // slots are what gets burned.
    RepairFixedStringSlots(image.section(SectionId::Parameters).bytes(), version);
    if (auto written = write({{true, StorageArea::Parameters},
                              {true, StorageArea::ParametersUpper},
                              {true, StorageArea::Sensor},
                              {defects, StorageArea::Defect},
                              {defects, StorageArea::DefectSxga},
                              {defects, StorageArea::DefectVga}});
        !written)
        return written;
    if (!fixed2048) {
        if (auto written = writeDescriptors(storage, step, services, layout, version); !written)
            return written;
    }
    return write({{step.boxes.customSpace, StorageArea::Custom}});
}

// A ROM version that cannot be read ends the step with its message before anything is written.
Result<void> ComposeAndProgram(const BurnStep& step, const ComposeServices& services) {
    const auto version = ReadStepRomVersion(step.lib);
    if (!version)
        return Fail(version.message());
    return IsCompactBackend(*version) ? ComposeCompact(step, *version)
                                      : ComposeFixed(step, services, *version);
}

} // namespace tindrel
