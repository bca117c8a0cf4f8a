// Load File -> Save All -> Load File -> Save All on a timing table text, as the timing table
// editor runs them for each timing backend (a composite file for Fixed471). Wherever the first
// cycle goes through, the second reads the same document and texts and writes the same bytes.
// A text for another backend is announced and loses its ASIC settings on the first load, so its
// round trip starts from what the first Save All wrote.
#include "FuzzSupport.h"
#include "support/RecordingSink.h"
#include "timing/FileRoundTrip.h"
#include "timing/TimingBackend.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingFile.h"

#include <array>

using namespace tindrel;

namespace {

// The text itself, or what Save All writes after loading a text for another backend; nothing
// when that first cycle does not go through.
std::optional<std::string> RoundTripStart(const std::string& text, const RomVersion& device) {
    TimingTableDocument document(TimingBackendFromRom(device));
    test::RecordingSink sink;
    if (!LoadTimingTableText(text, device, document, sink) || !document.asicResetRequested)
        return text;
    DocumentSubEditors editors(document);
    if (!CompileTimingTable(document, editors, sink))
        return std::nullopt;
    return SavedTimingTableText(device, document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<std::size_t, 3> kTimingRows{2, 3, 4}; // Fixed694, 583, 471
    fuzz::FuzzBytes in(data, size);
    const auto& row = fuzz::kBackends[kTimingRows[in.pick(kTimingRows.size())]];
    const RomVersion device = fuzz::VersionOf(row);
    const auto text = RoundTripStart(in.restText(), device);
    if (!text)
        return 0;
    TimingTableDocument document(TimingBackendOf(row.backend));
    DocumentSubEditors editors(document);
    const auto roundTrip = test::RunFileRoundTrip(*text, device, document, editors);
    if (roundTrip.accepted && !roundTrip.fault.empty()) {
        std::fprintf(stderr, "round trip: %s\n", roundTrip.fault.c_str());
        FUZZ_CHECK(roundTrip.fault.empty());
    }
    return 0;
}
