// The compiled timing table decoder on both stream forms and in both modes. A stream that is no
// timing table leaves the document as it was.
#include "FuzzSupport.h"
#include "TimingRefusal.h"
#include "support/RecordingSink.h"
#include "timing/TimingDecoder.h"

using namespace tindrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes in(data, size);
    const std::uint8_t choice = in.byte();
    const auto form = (choice & 1) != 0 ? StreamForm::Directory : StreamForm::Text;
    const auto mode = (choice & 2) != 0 ? DecodeMode::BurnEngine : DecodeMode::Editor;
    const auto backend = static_cast<TimingBackend>((choice >> 2) % 4);
    const auto stream = in.rest();
    TimingTableDocument document(backend);
    document.NewDocument();
    const TimingTableDocument before = document;
    test::RecordingSink sink;
    if (!DecodeTimingTable(stream, form, mode, document, sink) && fuzz::Refused(sink))
        FUZZ_CHECK(document == before);
    if (form == StreamForm::Text)
        FUZZ_CHECK(TextTable0Length(stream) <= stream.size());
    return 0;
}
