/*
 * Turns a sensor file's bytes into sensor and defect section contents. A text is first compiled
 * into bytes and, for Fixed694 and Fixed583, also decoded into the timing document. The bytes are
 * then padded with erased bytes to the sensor section's capacity and laid out in the directory
 * form or the plain form, as the request asks.
 */
#include "sources/SensorTableFile.h"
#include "sources/SensorTableLayout.h"
#include "sources/SensorText.h"
#include "timing/TimingDecoder.h"

#include <algorithm>

namespace tindrel {
namespace {

// The backends whose compiled text is also decoded into the timing table document.
bool readsIntoDocument(BackendClass backend) {
    return backend == BackendClass::Fixed694 || backend == BackendClass::Fixed583;
}

} // namespace

std::optional<PreparedSensorTable> PrepareSensorTable(std::span<const std::uint8_t> file, bool text,
                                                      std::string_view fileName,
                                                      const SensorTableRequest& request,
                                                      TimingTableDocument* document,
                                                      MessageSink& sink) {
    std::vector<std::uint8_t> compiled(file.begin(), file.end());
    int defectTableCount = 0;
    if (text) {
        const SensorTextCompile result = CompileSensorText(compiled);
        if (!result.status) {
            sink.message(SourceFailureMessage(result.status.failure(), fileName));
            sink.message(MessageOf(SourceMessage::SensorDataProcessError));
            return std::nullopt;
        }
        defectTableCount = result.defectTableCount;
        if (document && readsIntoDocument(request.backend) &&
            !DecodeTimingTable(compiled, StreamForm::Text, DecodeMode::BurnEngine, *document,
                               sink)) {
            // Reset so that a half-decoded table does not stay in the document.
            document->Reset();
            return std::nullopt;
        }
    }
    // Padded or cut to exactly the section's capacity, so either layout function sees a full
    // section.
    std::vector<std::uint8_t> section(InfoOf(SectionId::Sensor).capacity, kErasedByte);
    std::copy_n(compiled.begin(), std::min(compiled.size(), section.size()), section.begin());
    SensorTableImage built =
        request.directoryForm
            ? BuildDirectoryForm(section, request.backend, request.base, defectTableCount)
            : PlacePlainTables(section, request.backend);
    if (!built.status) {
        sink.message(SourceFailureMessage(built.status.failure()));
        return std::nullopt;
    }
    return PreparedSensorTable{std::move(built.sensor), std::move(built.defects), defectTableCount};
}

} // namespace tindrel
