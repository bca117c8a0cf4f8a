// The timing table text reader in editor and burn-engine mode, for each timing backend. A text that
// is no timing table leaves the document as it was.
#include "FuzzSupport.h"
#include "TimingRefusal.h"
#include "support/RecordingSink.h"
#include "timing/TimingTextReader.h"

using namespace tindrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes in(data, size);
    const auto mode = in.flag() ? DecodeMode::BurnEngine : DecodeMode::Editor;
    const auto backend = static_cast<TimingBackend>(in.pick(4));
    const std::string text = in.restText();
    TimingTableDocument document(backend);
    document.NewDocument();
    const TimingTableDocument before = document;
    test::RecordingSink sink;
    if (!ReadTimingTableText(text, mode, document, sink) && fuzz::Refused(sink))
        FUZZ_CHECK(document == before);
    return 0;
}
