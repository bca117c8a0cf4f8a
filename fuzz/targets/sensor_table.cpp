// A sensor table file as a burn takes it, for each backend: the text compiled (defect lines and
// the defect section included) or the binary taken as it is, then laid out in the directory form
// from a fuzzed base or as the plain tables; for CompactVideo also the ISP IQ table of the text.
// A prepared table fills exactly the sensor section and its defects fit the defect section; the
// ISP IQ compile writes nothing outside its section.
#include "FuzzSupport.h"
#include "image/Sections.h"
#include "sources/SensorTableFile.h"
#include "sources/SensorText.h"
#include "support/RecordingSink.h"
#include "timing/TimingBackend.h"

using namespace tindrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes in(data, size);
    const auto& row = fuzz::kBackends[in.pick(fuzz::kBackendCount)];
    const std::uint8_t choice = in.byte();
    SensorTableRequest request;
    request.backend = row.backend;
    request.directoryForm = (choice & 1) != 0;
    const bool text = (choice & 2) == 0;
    request.base = in.word();
    const auto file = in.rest();

    TimingTableDocument document(TimingBackendOf(row.backend));
    test::RecordingSink sink;
    const auto prepared = PrepareSensorTable(file, text, "sensor.txt", request, &document, sink);
    if (prepared) {
        FUZZ_CHECK(prepared->sensor.size() == InfoOf(SectionId::Sensor).capacity);
        FUZZ_CHECK(prepared->defects.size() <= InfoOf(SectionId::Defect).capacity);
        FUZZ_CHECK(prepared->defectTableCount >= 0);
    }
    if (row.backend == BackendClass::CompactVideo && text) {
        // The section with a guard behind it that the compile must not reach.
        constexpr std::size_t kGuard = 64;
        const std::size_t capacity = InfoOf(SectionId::IspIq).capacity;
        std::vector<std::uint8_t> ispIq(capacity + kGuard, 0x5A);
        (void)CompileIspIqText(file, std::span(ispIq).first(capacity));
        for (std::size_t i = capacity; i < ispIq.size(); ++i)
            FUZZ_CHECK(ispIq[i] == 0x5A);
    }
    return 0;
}
