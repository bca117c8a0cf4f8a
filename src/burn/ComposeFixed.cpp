#include "burn/BurnMessages.h"
#include "burn/ComposeAndProgram.h"
#include "burn/FixedAreas.h"
#include "burn/FixedStringSlots.h"
#include "burn/LayoutParts.h"
#include "burn/TimingDescriptors.h"

namespace tindrel {
namespace {

constexpr std::size_t kEmptinessProbe = 4;

// The ROM code's first bytes are written by the verify.
bool writeRomCode(StorageAccess& storage, BurnImage& image, const StorageLayout& layout) {
    const auto rom = AreaBytes(image, layout, StorageArea::RomCode);
    return rom && WriteRomCodeBody(storage, *rom, layout);
}

// The timing-table backends' descriptor data: generated afresh unless a file gives them, and
// neither generated nor written when the parameters or the timing table are empty.
bool writeDescriptors(StorageAccess& storage, const BurnStep& step, const ComposeServices& services,
                      const StorageLayout& layout, const RomVersion& version) {
    BurnImage& image = step.image;
    if (image.section(SectionId::Sensor).startsErased(kEmptinessProbe) ||
        image.section(SectionId::Parameters).startsErased(kEmptinessProbe)) {
        services.notice(MessageOf(BurnMessage::DescriptorNotBurned));
        return true;
    }
    if (!image.DescriptorFromFile) {
        if (ClassifyBackend(version) == BackendClass::Fixed471) {
            if (!RegenerateCompositeDescriptors(step, services.document, version))
                return false;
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

bool ComposeFixed(const BurnStep& step, const ComposeServices& services,
                  const RomVersion& version) {
    BurnImage& image = step.image;
    const StorageLayout& layout = SerialFlashLayout(version);
    const bool fixed2048 = ClassifyBackend(version) == BackendClass::Fixed2048;
    StorageAccess storage(step.lib, MemoryKind::SerialFlash, step.sink);
    const auto write = [&](bool wanted, StorageArea area) {
        return !wanted || WriteArea(storage, image, layout, area);
    };

    if (!writeRomCode(storage, image, layout) ||
        !write(fixed2048 && (step.boxes.keepDescriptor || step.boxes.descriptorFile),
               StorageArea::Descriptor))
        return false;
    RepairFixedStringSlots(image.section(SectionId::Parameters).bytes(), version);
    if (!write(true, StorageArea::Parameters) || !write(true, StorageArea::ParametersUpper) ||
        !write(true, StorageArea::Sensor))
        return false;
    if (fixed2048) {
        const bool defects = step.boxes.defectPositions;
        if (!write(defects, StorageArea::Defect) || !write(defects, StorageArea::DefectSxga) ||
            !write(defects, StorageArea::DefectVga))
            return false;
    } else if (!writeDescriptors(storage, step, services, layout, version)) {
        return false;
    }
    return write(step.boxes.customSpace, StorageArea::Custom);
}

bool ComposeAndProgram(const BurnStep& step, const ComposeServices& services) {
    const auto version = ReadStepRomVersion(step.lib, step.sink);
    if (!version)
        return false;
    return IsCompactBackend(*version) ? ComposeCompact(step, *version)
                                      : ComposeFixed(step, services, *version);
}

} // namespace tindrel
