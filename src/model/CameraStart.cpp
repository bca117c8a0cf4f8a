/*
 * Sets up the model for the detected camera: only a timing-table backend gets a timing document
 * built from the ROM version, and Fixed471 also gets its chip number preset.
 */
#include "model/CameraStart.h"

#include "timing/TimingBackend.h"

namespace tindrel {

void StartModelForCamera(ModelState& state, const RomVersion& version) {
    const BackendClass backend = ClassifyBackend(version);
    if (!IsTimingBackend(backend))
        return;
    state.timingDocument = std::make_unique<TimingTableDocument>(TimingBackendFromRom(version));
    if (backend == BackendClass::Fixed471)
        state.choices.chipNumber = "471";
}

} // namespace tindrel
